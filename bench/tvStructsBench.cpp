// Writing and reading 100,000 string records and 100,000 blobs through a memory stream:
// the shapes a note collection or an option store is made of.
#include "tvStructs.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <vector>

namespace {

constexpr int Records = 100000;

// Lengths from empty to a few hundred units, as headers and note texts run.
int LengthOf(int i) { return (i * 37) % 300; }

std::vector<QString> WideTexts()
{
    std::vector<QString> texts;
    texts.reserve(Records);
    for (int i = 0; i < Records; ++i) {
        QString text(LengthOf(i), Qt::Uninitialized);
        for (int k = 0; k < text.size(); ++k) text[k] = QChar(char16_t(0x41 + (i + k) % 900));
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<QByteArray> AnsiTexts()
{
    std::vector<QByteArray> texts;
    texts.reserve(Records);
    for (int i = 0; i < Records; ++i) texts.push_back(QByteArray(LengthOf(i), char('a' + i % 26)));
    return texts;
}

std::vector<tvExtInfo> Blobs()
{
    std::vector<tvExtInfo> blobs(Records);
    for (int i = 0; i < Records; ++i) {
        const int32_t n = LengthOf(i) * 2;
        blobs[size_t(i)].SetSize(n);
        for (int32_t k = 0; k < n; ++k) *blobs[size_t(i)].ByteAt(k) = uint8_t(i + k);
    }
    return blobs;
}

template <typename Item, typename WriteFn>
int64_t WriteAll(TMemoryStream& stream, const std::vector<Item>& items, WriteFn write)
{
    int64_t total = 0;
    for (const Item& item : items) {
        const int32_t n = write(stream, item);
        if (n < 0) return -1;
        total += n;
    }
    return total;
}

template <typename Item, typename WriteFn>
void BenchWrite(benchmark::State& state, const std::vector<Item>& items, WriteFn write)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        TMemoryStream stream;
        bytes = WriteAll(stream, items, write);
        if (bytes < 0) {
            state.SkipWithError("short write");
            return;
        }
        benchmark::DoNotOptimize(stream.Size());
    }
    state.SetItemsProcessed(state.iterations() * Records);
    state.SetBytesProcessed(state.iterations() * bytes);
}

template <typename Item, typename WriteFn, typename ReadFn>
void BenchRead(benchmark::State& state, const std::vector<Item>& items, WriteFn write, ReadFn read)
{
    TMemoryStream stream;
    const int64_t bytes = WriteAll(stream, items, write);
    if (bytes < 0) {
        state.SkipWithError("short write");
        return;
    }
    Item item;
    for (auto _ : state) {
        stream.Seek(0);
        for (int i = 0; i < Records; ++i) {
            if (read(stream, item) < 0) {
                state.SkipWithError("short read");
                return;
            }
            benchmark::DoNotOptimize(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * Records);
    state.SetBytesProcessed(state.iterations() * bytes);
}

const auto WriteWide = [](TStream& s, const QString& t) { return tvStructs::WriteWideStringToStream(s, t); };
const auto ReadWide = [](TStream& s, QString& t) { return tvStructs::ReadWideStringFromStream(s, t); };
const auto WriteAnsi = [](TStream& s, const QByteArray& t) { return tvStructs::WriteAnsiStringToStream(s, t); };
const auto ReadAnsi = [](TStream& s, QByteArray& t) { return tvStructs::ReadAnsiStringFromStream(s, t); };
const auto WriteBlob = [](TStream& s, const tvExtInfo& b) { return b.WriteToStream(s); };
const auto ReadBlob = [](TStream& s, tvExtInfo& b) { return b.ReadFromStream(s); };

void BM_WriteWideStrings(benchmark::State& state) { BenchWrite(state, WideTexts(), WriteWide); }
void BM_ReadWideStrings(benchmark::State& state) { BenchRead(state, WideTexts(), WriteWide, ReadWide); }
void BM_WriteAnsiStrings(benchmark::State& state) { BenchWrite(state, AnsiTexts(), WriteAnsi); }
void BM_ReadAnsiStrings(benchmark::State& state) { BenchRead(state, AnsiTexts(), WriteAnsi, ReadAnsi); }
void BM_WriteExtInfo(benchmark::State& state) { BenchWrite(state, Blobs(), WriteBlob); }
void BM_ReadExtInfo(benchmark::State& state) { BenchRead(state, Blobs(), WriteBlob, ReadBlob); }

} // namespace

BENCHMARK(BM_WriteWideStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWideStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAnsiStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAnsiStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteExtInfo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExtInfo)->Unit(benchmark::kMillisecond);
