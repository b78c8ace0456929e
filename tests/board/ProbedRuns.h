#pragma once

// What board-probe must print of a sketch whose loop() shows a program: its run
// lines, one whole pass and the first scan of the next, or the first scanLimit scans.

#include "generator/SignProgram.h"

#include <QStringList>

struct ProbedRuns
{
    long scans = 0;
    QStringList lines;
};

inline ProbedRuns probedRuns(const SignProgram &program, long scanLimit = 0)
{
    std::vector<FrameRun> runs = frameRuns(program);
    const LedFrame first = runs.front().frame;
    if (runs.back().frame == first)
        ++runs.back().scans;
    else
        runs.push_back({first, 1});
    ProbedRuns probed;
    for (auto run = runs.begin(); run != runs.end(); ++run) {
        probed.scans += run->scans;
        if (scanLimit > 0 && probed.scans >= scanLimit) {
            run->scans -= probed.scans - scanLimit;
            probed.scans = scanLimit;
            runs.erase(run + 1, runs.end());
            break;
        }
    }
    for (const FrameRun &run : runs) {
        QString line = QStringLiteral("run %1").arg(run.scans);
        for (quint16 word : run.frame)
            line += QStringLiteral(" %1").arg(word, 0, 16);
        probed.lines.append(line);
    }
    return probed;
}
