// Redaction throughput. Every pass must stay linear in the text however many
// ranges it replaces: the marker-dense case (1 MB, 100,000 credential values)
// must cost about as much per byte as the marker-free one.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/redaction.h"
#include "json/value.h"

namespace {

constexpr std::size_t kTextBytes = 1 << 20;  // 1 MB

// 1 MB of text holding exactly `markers` credential values, spread evenly and
// rotating through bearer, table markers, URL user-info and private paths,
// with filler words between them.
std::string make_text(std::size_t markers) {
  static constexpr std::string_view kPieces[] = {
      "token=ab ", "Bearer x ", "secret:s ", "/tmp/ab ", "apikey:k ", "token: x ", "http://u@h ",
  };
  static constexpr std::string_view kFiller = "lorem ipsum dolor sit amet ";
  std::size_t piece_bytes = 0;
  for (std::size_t i = 0; i < markers; ++i) piece_bytes += kPieces[i % std::size(kPieces)].size();
  const std::size_t filler = markers == 0 ? kTextBytes : (kTextBytes - piece_bytes) / markers;
  std::string text;
  text.reserve(kTextBytes + 64);
  for (std::size_t i = 0; i < markers || (markers == 0 && text.empty()); ++i) {
    if (markers != 0) text += kPieces[i % std::size(kPieces)];
    for (std::size_t n = filler; n > 0;) {
      const std::size_t take = n < kFiller.size() ? n : kFiller.size();
      text += kFiller.substr(0, take);
      n -= take;
    }
  }
  text.resize(kTextBytes, ' ');
  return text;
}

void BM_RedactPlainText(benchmark::State& state) {
  const std::string text = make_text(0);
  for (auto _ : state) benchmark::DoNotOptimize(pellrun::core::redact_secrets(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RedactPlainText)->Unit(benchmark::kMillisecond);

// Clean prose with the bytes a credential shape is anchored on (hyphens,
// underscores, capital A, J and N) but no credential in it: the quick scan
// looks at every such byte and still finds nothing to redact.
void BM_RedactCleanProse(benchmark::State& state) {
  static constexpr std::string_view kSentence =
      "Alice re-ran the multi-step check_result of Job N-12 and ASKed Jan; A sk-etch of the well-known plan. ";
  std::string text;
  text.reserve(kTextBytes + kSentence.size());
  while (text.size() < kTextBytes) text += kSentence;
  text.resize(kTextBytes);
  for (auto _ : state) benchmark::DoNotOptimize(pellrun::core::redact_secrets(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RedactCleanProse)->Unit(benchmark::kMillisecond);

void BM_RedactDenseMarkers(benchmark::State& state) {
  const std::string text = make_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pellrun::core::redact_secrets(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RedactDenseMarkers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RedactWithExtraSecrets(benchmark::State& state) {
  std::string text = make_text(10000);
  const std::vector<std::string_view> secrets = {"ipsum", "lorem", "hunter2"};
  for (auto _ : state) benchmark::DoNotOptimize(pellrun::core::redact_secrets(text, secrets));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RedactWithExtraSecrets)->Unit(benchmark::kMillisecond);

void BM_RedactShortMessage(benchmark::State& state) {
  const std::string message = "model call failed: 503 from https://api.example.com/v1 (retrying)";
  for (auto _ : state) benchmark::DoNotOptimize(pellrun::core::redact_secrets(message));
}
BENCHMARK(BM_RedactShortMessage);

void BM_RedactJsonDocument(benchmark::State& state) {
  using pellrun::json::Array;
  using pellrun::json::Object;
  using pellrun::json::Value;
  Array items;
  for (int i = 0; i < 10000; ++i) {
    items.push_back(Value(Object{{"id", Value(i)},
                                 {"note", Value("see token=abc and /home/u/x")},
                                 {"api_key", Value("k")},
                                 {"tags", Value(Array{Value("a"), Value("b")})}}));
  }
  const Value document(std::move(items));
  for (auto _ : state) benchmark::DoNotOptimize(pellrun::core::redact_json_value(document));
}
BENCHMARK(BM_RedactJsonDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
