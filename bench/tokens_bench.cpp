// Token estimator benchmarks: encode throughput (tokens per second, one
// thread) of both built-in encodings on 1 MB of English prose, source code
// and mixed-script text; the cost of preparing an encoding and of making an
// estimator once it is prepared; and single long words, to show the merge of
// a long piece grows as n log n, not n^2; and a text of tens or hundreds of
// megabytes without a space (one piece), with the peak memory its count
// takes, measured in a child process.
//
// With PELLRUN_TOKENS_BENCH_DIR set, the corpora are read from prose.txt,
// code.txt and mixed.txt there; otherwise they are generated. The
// comparison with the reference tokenizer, both sides called from Python on
// the same texts, is bench/tokens_compare.py.
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "client/tokens/bpe_encoding.h"
#include "client/tokens/bpe_merge.h"
#include "client/tokens/token_estimator.h"

namespace {

using pellrun::client::TiktokenEstimator;
using pellrun::client::bpe::BpeEncoding;
using pellrun::client::bpe::EncodingId;

constexpr std::size_t kCorpusBytes = 1 << 20;

std::string repeat_to_size(const std::string& seed) {
  std::string out;
  while (out.size() < kCorpusBytes) out += seed;
  // Cut at a character boundary.
  std::size_t cut = kCorpusBytes;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  out.resize(cut);
  return out;
}

std::string generated(const std::string& kind) {
  std::mt19937 rng(42);
  auto pick = [&](const std::vector<std::string>& v) -> const std::string& { return v[rng() % v.size()]; };
  std::string out;
  if (kind == "prose") {
    const std::vector<std::string> words = {
        "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be", "by", "on",
        "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have", "an", "had", "they",
        "you", "were", "their", "one", "all", "we", "can", "her", "has", "there", "been", "if", "more", "when",
        "will", "would", "who", "so", "no", "government", "program", "license", "software", "distribution",
        "however", "otherwise", "particular", "conditions", "following", "permission", "notwithstanding"};
    while (out.size() < kCorpusBytes) {
      const int len = 5 + static_cast<int>(rng() % 20);
      for (int i = 0; i < len; ++i) {
        std::string w = pick(words);
        if (i == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        out += w;
        out += (i + 1 < len) ? (rng() % 12 == 0 ? ", " : " ") : (rng() % 6 == 0 ? ".\n\n" : ". ");
      }
    }
  } else if (kind == "code") {
    const std::vector<std::string> lines = {
        "def handle(self, request, *args, **kwargs):\n", "    if not request.user.is_authenticated:\n",
        "        return HttpResponseForbidden()\n", "    for i, item in enumerate(items):\n",
        "        total += item.price * item.quantity  # running sum\n",
        "for (std::size_t i = 0; i < n; ++i) {\n", "    sum += values[i] * weights[i];\n", "}\n",
        "const result = await fetch(`${baseUrl}/api/v2/items?id=${id}`);\n", "\n",
        "    raise ValueError(f\"unexpected value: {value!r}\")\n", "#include <unordered_map>\n",
        "SELECT id, name, created_at FROM accounts WHERE status = 'active';\n"};
    while (out.size() < kCorpusBytes) out += pick(lines);
  } else {
    const std::vector<std::string> words = {
        "hello", "world", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5",
        "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
        "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94", "caf\xC3\xA9", "\xF0\x9F\x98\x80",
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "12345", "na\xC3\xAFve"};
    while (out.size() < kCorpusBytes) {
      out += pick(words);
      out += rng() % 10 == 0 ? ", " : " ";
    }
  }
  return repeat_to_size(out);
}

const std::string& corpus(const std::string& kind) {
  static std::string texts[3];
  const int index = kind == "prose" ? 0 : kind == "code" ? 1 : 2;
  if (texts[index].empty()) {
    if (const char* dir = std::getenv("PELLRUN_TOKENS_BENCH_DIR")) {
      std::ifstream in(std::string(dir) + "/" + kind + ".txt", std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      texts[index] = ss.str();
    }
    if (texts[index].empty()) texts[index] = generated(kind);
  }
  return texts[index];
}

void BM_Encode(benchmark::State& state, EncodingId id, std::string kind) {
  const auto encoding = *BpeEncoding::shared(id);
  const std::string& text = corpus(kind);
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = encoding->count_ordinary(text);
    benchmark::DoNotOptimize(tokens);
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["tokens_per_second"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Estimator path (special tokens allowed), as the conversation log counts.
void BM_Estimate(benchmark::State& state, EncodingId id, std::string kind) {
  const auto estimator = *TiktokenEstimator::for_encoding(id);
  const std::string& text = corpus(kind);
  std::uint64_t tokens = 0;
  for (auto _ : state) {
    tokens = estimator->estimate(text);
    benchmark::DoNotOptimize(tokens);
  }
  state.counters["tokens_per_second"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate);
}

// Preparing an encoding from the embedded data: what the first estimator of
// a process pays.
void BM_PrepareEncoding(benchmark::State& state, EncodingId id) {
  const auto& data = pellrun::client::bpe::encoding_data(id);
  for (auto _ : state) benchmark::DoNotOptimize(BpeEncoding::build(data));
}

// Making an estimator once the encoding is prepared: what every later one pays.
void BM_MakeEstimator(benchmark::State& state, EncodingId id) {
  (void)BpeEncoding::shared(id);
  for (auto _ : state) benchmark::DoNotOptimize(TiktokenEstimator::for_encoding(id));
}

// One word of state.range(0) bytes: a single piece for the merge loop.
void BM_LongWord(benchmark::State& state) {
  const auto encoding = *BpeEncoding::shared(EncodingId::O200kBase);
  std::string word;
  for (std::int64_t i = 0; i < state.range(0); ++i) word += static_cast<char>('a' + (i * 7919 % 26));
  for (auto _ : state) benchmark::DoNotOptimize(encoding->count_ordinary(word));
  state.SetComplexityN(state.range(0));
}

// Letters without a space: one piece of `bytes` for the merge.
std::string letters_without_spaces(std::size_t bytes) {
  std::string text(bytes, 'a');
  std::uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  return text;
}

// A "Vm..." line of /proc/self/status, in bytes; -1 when unreadable.
long long status_bytes(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long long kib = -1;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kib = std::atoll(line + n + 1);
  }
  std::fclose(f);
  return kib < 0 ? -1 : kib * 1024;
}

struct ChildRun {
  double seconds = 0;
  std::uint64_t tokens = 0;
  long long peak_bytes = -1;  // resident memory the work added at its peak
  bool ok = false;
};

// Runs `work` in a child process, which starts with what this process holds
// (the text, the prepared encoding): its wall time, result, and the peak of
// its resident memory above where it started (the peak mark is reset first).
ChildRun run_in_child(const std::function<std::uint64_t()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(fds[0]);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);  // resets the peak resident size to the current one
      std::fclose(f);
    }
    const long long start = status_bytes("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();
    ChildRun r;
    r.tokens = work();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long long peak = status_bytes("VmHWM");
    r.peak_bytes = start < 0 || peak < 0 ? -1 : peak - start;
    r.ok = true;
    const bool sent = ::write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  ChildRun r;
  if (::read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = ChildRun{};
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return r;
}

// state.range(0) MiB of letters without spaces, counted by the estimator
// (windowed merge) and by merging the piece whole, one after the other in
// each iteration, each in its own child: times and peak memory side by side,
// and the two counts checked equal. The whole merge needs about 20 bytes per
// byte of the piece, so it is run only at the smaller sizes.
void BM_LongPieceWindowedAgainstWhole(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const auto estimator = *TiktokenEstimator::for_encoding(EncodingId::O200kBase);
  const auto encoding = *BpeEncoding::shared(EncodingId::O200kBase);
  const std::string text = letters_without_spaces(bytes);
  double windowed_s = 0, whole_s = 0;
  long long windowed_peak = 0, whole_peak = 0;
  std::uint64_t tokens = 0;
  for (auto _ : state) {
    const ChildRun windowed = run_in_child([&] { return estimator->estimate(text); });
    const ChildRun whole = run_in_child([&] {
      std::vector<pellrun::client::bpe::Rank> out;
      pellrun::client::bpe::merge_piece_heap(encoding->ranks(), text, out);
      return static_cast<std::uint64_t>(out.size());
    });
    if (!windowed.ok || !whole.ok || windowed.tokens != whole.tokens) {
      state.SkipWithError("a child failed or the counts differ");
      return;
    }
    windowed_s += windowed.seconds;
    whole_s += whole.seconds;
    windowed_peak = std::max(windowed_peak, windowed.peak_bytes);
    whole_peak = std::max(whole_peak, whole.peak_bytes);
    tokens = windowed.tokens;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["windowed_s"] = windowed_s / n;
  state.counters["whole_s"] = whole_s / n;
  state.counters["windowed_peak_MiB"] = static_cast<double>(windowed_peak) / (1 << 20);
  state.counters["whole_peak_MiB"] = static_cast<double>(whole_peak) / (1 << 20);
}

// state.range(0) MiB of letters without spaces through the estimator alone,
// in a child: its time and peak memory above the text it reads.
void BM_LongPieceEstimate(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const auto estimator = *TiktokenEstimator::for_encoding(EncodingId::O200kBase);
  const std::string text = letters_without_spaces(bytes);
  double seconds = 0;
  long long peak = 0;
  std::uint64_t tokens = 0;
  for (auto _ : state) {
    const ChildRun r = run_in_child([&] { return estimator->estimate(text); });
    if (!r.ok) {
      state.SkipWithError("the child failed");
      return;
    }
    seconds += r.seconds;
    peak = std::max(peak, r.peak_bytes);
    tokens = r.tokens;
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["estimate_s"] = seconds / static_cast<double>(state.iterations());
  state.counters["MB_per_s"] = static_cast<double>(bytes) / 1e6 / (seconds / static_cast<double>(state.iterations()));
  state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
}

BENCHMARK_CAPTURE(BM_Encode, cl100k_prose, EncodingId::Cl100kBase, "prose")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, cl100k_code, EncodingId::Cl100kBase, "code")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, cl100k_mixed, EncodingId::Cl100kBase, "mixed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, o200k_prose, EncodingId::O200kBase, "prose")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, o200k_code, EncodingId::O200kBase, "code")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, o200k_mixed, EncodingId::O200kBase, "mixed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Estimate, o200k_prose, EncodingId::O200kBase, "prose")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrepareEncoding, cl100k, EncodingId::Cl100kBase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrepareEncoding, o200k, EncodingId::O200kBase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeEstimator, cl100k, EncodingId::Cl100kBase);
BENCHMARK_CAPTURE(BM_MakeEstimator, o200k, EncodingId::O200kBase);
BENCHMARK(BM_LongWord)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPieceWindowedAgainstWhole)->Arg(20)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LongPieceEstimate)->Arg(20)->Arg(200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
