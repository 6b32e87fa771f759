// Reading a data file as it grows: a dialogue of 10,000, 100,000 and 1,000,000 lines, read and
// checked whole, and the same with its last line at fault (the message has to find that line).
// Both must grow with the file's size, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/dialogue/DialogueScript.h"

namespace {

std::string dialogue(size_t lines, bool lastAtFault) {
    std::string text = "{\n  \"variables\": {\"Flow1Ended\": false},\n  \"lines\": [\n";
    for (size_t i = 0; i < lines; ++i) {
        const bool fault = lastAtFault && i + 1 == lines;
        text += "    {\"speaker\": \"Soldier\", \"";
        text += fault ? "txet" : "text";
        text += "\": \"Line " + std::to_string(i) + " of the long watch.\"}";
        text += i + 1 < lines ? ",\n" : "\n";
    }
    return text + "  ],\n  \"onEnd\": {\"Flow1Ended\": true}\n}\n";
}

void read(benchmark::State& state, bool lastAtFault) {
    const std::string text = dialogue(size_t(state.range(0)), lastAtFault);
    for (auto _ : state) {
        eng::DialogueLoadResult r = eng::parseDialogueScript(text, "long.json");
        if (r.ok() == lastAtFault) state.SkipWithError("the dialogue read wrong");
        benchmark::DoNotOptimize(r);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ReadDialogue(benchmark::State& state) {
    read(state, false);
}
void BM_ReadDialogueFaultOnTheLastLine(benchmark::State& state) {
    read(state, true);
}

} // namespace

BENCHMARK(BM_ReadDialogue)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadDialogueFaultOnTheLastLine)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
