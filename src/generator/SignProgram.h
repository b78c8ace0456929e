#pragma once

#include "generator/SignShow.h"

#include <memory>

// One pass of a sign show, step by step, as the board's player plays it.
// Steps are made when asked for, so a long scene repeated many times costs
// no more memory than its columns; copies share the show.
//
//   const SignProgram program(signClassic(data));
//   for (qint64 i = 0; i < program.size(); ++i)
//       show(program.at(i));
class SignProgram
{
public:
    explicit SignProgram(SignShow show = {});

    const SignShow &show() const { return m_pass->show; }
    // Steps in a pass, repeats included.
    qint64 size() const { return m_pass->starts.back(); }
    DisplayStep at(qint64 index) const;
    // The index of the scene's first step.
    qint64 sceneStart(std::size_t scene) const { return m_pass->starts[scene]; }
    // Scans shown before step index; scansBefore(size()) is the pass's.
    qint64 scansBefore(qint64 index) const;
    double milliseconds() const { return double(scansBefore(size())) * kScanMicroseconds / 1000; }

private:
    struct Pass
    {
        SignShow show;
        // Each scene's first step and the scans before it; the pass's total last.
        std::vector<qint64> starts;
        std::vector<qint64> scans;
    };
    std::shared_ptr<const Pass> m_pass;

    std::size_t sceneOf(qint64 index) const;
};

// A frame and how many scans in a row show it.
struct FrameRun
{
    LedFrame frame;
    long scans;
    bool operator==(const FrameRun &) const = default;
};

// The pass's steps with equal neighbouring frames merged.
std::vector<FrameRun> frameRuns(const SignProgram &program);
