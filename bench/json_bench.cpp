// Parsing and writing of three generated 1 MB documents: "mixed" (records of
// short strings, integers, doubles, booleans, nulls and nested objects),
// "text" (chat messages with long multilingual contents) and "numbers"
// (arrays of doubles and integers of every size). The documents are built
// deterministically.
//
// Besides the Google Benchmark runs, two modes serve bench/json_vs_python.py,
// which compares against Python's json and orjson on the same bytes:
//   --dump_documents=DIR  writes DIR/<name>.json (compact) and
//                         DIR/<name>.pretty.json (two-space layout), exits;
//   --serve               answers lines "MEASURE DOC N" on standard input with
//                         "WALL_SECONDS CPU_SECONDS" for N runs of MEASURE
//                         (parse, parse_pretty, write) on DOC, and lines
//                         "output MEASURE DOC PATH" by writing what MEASURE
//                         produced on DOC to PATH (the value's compact text
//                         for a parse), so the script can check the work.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "json/parser.h"
#include "json/writer.h"

namespace {

using pellrun::json::Array;
using pellrun::json::Object;
using pellrun::json::Value;

// Target size of each document's compact text.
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

Value mixed_record(SplitMix& rng, std::uint64_t id) {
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

// A chat message: a long content in several scripts, with the quotes, line
// breaks and tabs that need escapes.
Value text_record(SplitMix& rng, std::uint64_t id) {
  static constexpr std::string_view kPieces[] = {
      "The proof proceeds by induction on the length of the derivation. ",
      "Consider the case where the last rule applied is a cut; ",
      "Die Beweisidee \xc3\xbc" "bertr\xc3\xa4gt sich unmittelbar auf den allgemeinen Fall. ",
      "\xe8\xaf\x81\xe6\x98\x8e\xe7\x9a\x84\xe5\x85\xb3\xe9\x94\xae\xe5\x9c\xa8\xe4\xba\x8e\xe5\xbd\x92\xe7\xba\xb3\xe5\x81\x87\xe8\xae\xbe\xe3\x80\x82",
      "\xd0\x94\xd0\xbe\xd0\xba\xd0\xb0\xd0\xb7\xd0\xb0\xd1\x82\xd0\xb5\xd0\xbb\xd1\x8c\xd1\x81\xd1\x82\xd0\xb2\xd0\xbe "
      "\xd0\xb7\xd0\xb0\xd0\xb2\xd0\xb5\xd1\x80\xd1\x88\xd0\xb5\xd0\xbd\xd0\xbe. ",
      "He wrote \"QED\" and moved on.\n",
      "```\nfn main() {\n\tprintln!(\"hello\");\n}\n```\n",
      "Step 3: apply lemma 2.4 with x := y + 1 \xe2\x88\x80 y \xe2\x88\x88 \xe2\x84\x95. ",
      "\xf0\x9f\x99\x82 Looks right to me. ",
      "C:\\path\\to\\file is not a URL. ",
  };
  Object o;
  o.insert_or_assign("id", Value(id));
  o.insert_or_assign("role", Value(rng.below(2) == 0 ? "user" : "assistant"));
  std::string content;
  for (std::uint64_t i = 0, n = 2 + rng.below(30); i < n; ++i) content += kPieces[rng.below(std::size(kPieces))];
  o.insert_or_assign("content", Value(std::move(content)));
  o.insert_or_assign("tokens", Value(rng.below(4000)));
  return Value(std::move(o));
}

// Measurements: doubles of every magnitude, small and large integers.
Value numbers_record(SplitMix& rng, std::uint64_t id) {
  Object o;
  o.insert_or_assign("id", Value(id));
  Array series;
  for (int i = 0; i < 16; ++i) {
    const double mantissa = static_cast<double>(rng.next() >> 11) / static_cast<double>(std::uint64_t{1} << 53);
    const int exponent = static_cast<int>(rng.below(40)) - 20;
    series.emplace_back((rng.below(2) == 0 ? -1.0 : 1.0) * mantissa * std::pow(10.0, exponent));
  }
  o.insert_or_assign("series", Value(std::move(series)));
  Array counts;
  for (int i = 0; i < 8; ++i) counts.emplace_back(rng.next() >> rng.below(64));
  o.insert_or_assign("counts", Value(std::move(counts)));
  o.insert_or_assign("offset", Value(-static_cast<std::int64_t>(rng.below(1'000'000'000))));
  o.insert_or_assign("ratio", Value(static_cast<double>(rng.below(10'000)) / 100.0));
  return Value(std::move(o));
}

using RecordMaker = Value (*)(SplitMix&, std::uint64_t);

std::string build_document(RecordMaker make) {
  SplitMix rng{42};
  Array records;
  std::size_t approx = 2;
  for (std::uint64_t id = 1; approx < kDocumentBytes; ++id) {
    records.push_back(make(rng, id));
    approx += pellrun::json::to_compact_string(records.back()).size() + 1;
  }
  return pellrun::json::to_compact_string(Value(std::move(records)));
}

struct Document {
  std::string compact;
  std::string pretty;
  Value value;
};

const std::map<std::string, Document>& documents() {
  static const std::map<std::string, Document> docs = [] {
    std::map<std::string, Document> d;
    const std::pair<const char*, RecordMaker> makers[] = {
        {"mixed", mixed_record}, {"text", text_record}, {"numbers", numbers_record}};
    for (const auto& [name, make] : makers) {
      Document doc;
      doc.compact = build_document(make);
      doc.value = *pellrun::json::parse(doc.compact);
      doc.pretty = pellrun::json::to_pretty_string(doc.value);
      d.emplace(name, std::move(doc));
    }
    return d;
  }();
  return docs;
}

const Document& document(const std::string& name) { return documents().at(name); }

// One run of a measure; the result's size keeps the work from being elided.
std::size_t run_measure(const std::string& measure, const Document& doc) {
  if (measure == "parse") {
    auto v = pellrun::json::parse(doc.compact);
    benchmark::DoNotOptimize(v);
    return v ? 1 : 0;
  }
  if (measure == "parse_pretty") {
    auto v = pellrun::json::parse(doc.pretty);
    benchmark::DoNotOptimize(v);
    return v ? 1 : 0;
  }
  std::string out = pellrun::json::to_compact_string(doc.value);
  benchmark::DoNotOptimize(out);
  return out.size();
}

void BM_Parse(benchmark::State& state, const char* name) {
  const Document& doc = document(name);
  for (auto _ : state) {
    auto v = pellrun::json::parse(doc.compact);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.compact.size()));
}

void BM_ParsePretty(benchmark::State& state, const char* name) {
  const Document& doc = document(name);
  for (auto _ : state) {
    auto v = pellrun::json::parse(doc.pretty);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.pretty.size()));
}

void BM_WriteCompact(benchmark::State& state, const char* name) {
  const Document& doc = document(name);
  for (auto _ : state) {
    std::string out = pellrun::json::to_compact_string(doc.value);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.compact.size()));
}

void BM_WritePretty(benchmark::State& state, const char* name) {
  const Document& doc = document(name);
  for (auto _ : state) {
    std::string out = pellrun::json::to_pretty_string(doc.value);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.pretty.size()));
}

void BM_ParseAndWrite(benchmark::State& state, const char* name) {
  const Document& doc = document(name);
  for (auto _ : state) {
    auto v = pellrun::json::parse(doc.compact);
    std::string out = pellrun::json::to_compact_string(*v);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.compact.size()));
}

void register_benchmarks() {
  for (const char* name : {"mixed", "text", "numbers"}) {
    const std::string suffix = std::string("/") + name;
    benchmark::RegisterBenchmark(("BM_Parse" + suffix).c_str(), BM_Parse, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_WriteCompact" + suffix).c_str(), BM_WriteCompact, name)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_ParsePretty/mixed", BM_ParsePretty, "mixed")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WritePretty/mixed", BM_WritePretty, "mixed")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ParseAndWrite/mixed", BM_ParseAndWrite, "mixed")->Unit(benchmark::kMillisecond);
}

double process_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool write_file(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int dump_documents(const std::string& dir) {
  for (const auto& [name, doc] : documents()) {
    if (!write_file(dir + "/" + name + ".json", doc.compact)) return 1;
    if (!write_file(dir + "/" + name + ".pretty.json", doc.pretty)) return 1;
  }
  return 0;
}

// The timing server: wall time on the monotonic clock and the process's CPU
// time, the clocks Python's time.perf_counter and time.process_time read.
int serve() {
  documents();  // built before the first timing
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string measure, name;
    in >> measure;
    if (measure == "output") {
      std::string path;
      in >> measure >> name >> path;
      const Document& doc = document(name);
      std::string out;
      if (measure == "write") {
        out = pellrun::json::to_compact_string(doc.value);
      } else {
        auto v = pellrun::json::parse(measure == "parse" ? doc.compact : doc.pretty);
        if (!v) return 1;
        out = pellrun::json::to_compact_string(*v);
      }
      std::cout << (write_file(path, out) ? "ok" : "failed") << std::endl;
      continue;
    }
    int runs = 0;
    in >> name >> runs;
    const Document& doc = document(name);
    std::size_t work = 0;
    const double cpu0 = process_cpu_seconds();
    const auto wall0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work += run_measure(measure, doc);
    const auto wall1 = std::chrono::steady_clock::now();
    const double cpu1 = process_cpu_seconds();
    benchmark::DoNotOptimize(work);
    std::cout << std::chrono::duration<double>(wall1 - wall0).count() << ' ' << (cpu1 - cpu0) << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kDump = "--dump_documents=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kDump.data(), kDump.size()) == 0) return dump_documents(argv[i] + kDump.size());
    if (std::strcmp(argv[i], "--serve") == 0) return serve();
  }
  register_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
