// Parsing and compact writing of a 1 MB mixed document. The document is
// generated deterministically; `--dump_document=PATH` writes its compact
// text to PATH (bench/json_vs_python.py times Python's json on the same
// bytes) and exits.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "json/parser.h"
#include "json/writer.h"

namespace {

using pellrun::json::Array;
using pellrun::json::Object;
using pellrun::json::Value;

// Target size of the generated document's compact text.
constexpr std::size_t kDocumentBytes = std::size_t{1} << 20;

struct SplitMix {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
};

std::string word(SplitMix& rng) {
  static constexpr std::string_view kWords[] = {
      "alpha", "beta", "gamma", "delta", "proof", "lemma", "graph", "node", "tool", "budget",
      "caf\xc3\xa9", "na\xc3\xafve", "\xe2\x88\x80x", "quote\"d", "back\\slash", "tab\there", "line\nbreak", "\xf0\x9f\x99\x82"};
  return std::string(kWords[rng.below(std::size(kWords))]);
}

std::string sentence(SplitMix& rng, std::size_t words) {
  std::string s;
  for (std::size_t i = 0; i < words; ++i) {
    if (i > 0) s += ' ';
    s += word(rng);
  }
  return s;
}

Value record(SplitMix& rng, std::uint64_t id) {
  Object o;
  o.insert_or_assign("id", Value(id));
  o.insert_or_assign("name", Value(sentence(rng, 2)));
  o.insert_or_assign("score", Value(static_cast<double>(rng.next() % 1'000'000) / 997.0));
  o.insert_or_assign("delta", Value(-static_cast<std::int64_t>(rng.below(1'000'000))));
  o.insert_or_assign("active", Value(rng.below(2) == 0));
  o.insert_or_assign("missing", Value());
  Array tags;
  for (std::uint64_t i = 0, n = rng.below(5); i < n; ++i) tags.emplace_back(word(rng));
  o.insert_or_assign("tags", Value(std::move(tags)));
  Array samples;
  for (int i = 0; i < 6; ++i) samples.emplace_back(static_cast<double>(rng.next() % 100'000) * 1e-3);
  Object nested;
  nested.insert_or_assign("samples", Value(std::move(samples)));
  nested.insert_or_assign("big", Value(rng.next()));
  nested.insert_or_assign("tiny", Value(static_cast<double>(rng.below(1000) + 1) * 1e-9));
  o.insert_or_assign("nested", Value(std::move(nested)));
  o.insert_or_assign("text", Value(sentence(rng, 12)));
  return Value(std::move(o));
}

const std::string& document_text() {
  static const std::string text = [] {
    SplitMix rng{42};
    Array records;
    std::size_t approx = 2;
    for (std::uint64_t id = 1; approx < kDocumentBytes; ++id) {
      records.push_back(record(rng, id));
      approx += pellrun::json::to_compact_string(records.back()).size() + 1;
    }
    return pellrun::json::to_compact_string(Value(std::move(records)));
  }();
  return text;
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    auto v = pellrun::json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_WriteCompact(benchmark::State& state) {
  const Value value = *pellrun::json::parse(document_text());
  for (auto _ : state) {
    std::string out = pellrun::json::to_compact_string(value);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document_text().size()));
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

void BM_ParseAndWrite(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    auto v = pellrun::json::parse(text);
    std::string out = pellrun::json::to_compact_string(*v);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kDump = "--dump_document=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kDump.data(), kDump.size()) == 0) {
      std::FILE* f = std::fopen(argv[i] + kDump.size(), "wb");
      if (f == nullptr) return 1;
      const std::string& text = document_text();
      const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
      return std::fclose(f) == 0 && ok ? 0 : 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
