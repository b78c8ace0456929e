/*
 * Plays one pass of a SignShow as numbered steps without storing any frames. The constructor adds
 * up each scene's steps and scans into two running-total tables. sceneOf binary-searches the step
 * table, and at() builds a step's frame from its scene's columns and effect only when asked.
 * scansBefore turns a step index into elapsed scans from the same tables. All of this state sits
 * in one Pass that is built once and shared by copies; frameRuns walks every step and merges equal
 * neighbours.
 */
#include "generator/SignProgram.h"

#include <algorithm>

namespace {

constexpr int kColumns = kSignColumns;

// The 64 columns from first on, dark outside the scene's width.
LedFrame window(const SceneColumns &columns, qint64 first)
{
    // A frame starts all dark, so positions that fall outside the scene's columns stay 0.
    LedFrame frame;
    for (int j = 0; j < kColumns; ++j) {
        const qint64 x = first + j;
        // Positions before column 0 or past the width are dark: with first = -1, column 0 lands at
        // frame position 1, and with first = -64 the frame is all dark.
        frame[std::size_t(j)] = x >= 0 && x < qint64(columns.size()) ? columns[std::size_t(x)] : 0;
    }
    return frame;
}

// Step k of one play of scene.
LedFrame frameOf(const SignScene &scene, qint64 k)
{
    const qint64 width = qint64(scene.columns.size());
    switch (scene.effect) {
    case Effect::Blink:
        // Step 0 shows the first 64 columns and step 1 is dark; at() gives each step its length in
        // scans.
        return k == 0 ? window(scene.columns, 0) : LedFrame{};
    case Effect::ScrollUp:
    case Effect::ScrollDown: {
        // The board's words are 16 bits wide: rows shifted past either end are lost.
        LedFrame frame = window(scene.columns, 0);
        // Row 0 is the least significant bit, so a left shift moves rows down. At k = 0 a scroll
        // up moves row 0 to row 15 and drops the rest; at k = 15 the frame is as drawn. A scroll
        // down does the mirror image.
        for (quint16 &word : frame)
            word = scene.effect == Effect::ScrollUp ? quint16(word << (15 - k))
                                                    : quint16(word >> (15 - k));
        return frame;
    }
    case Effect::RunLeft:
        // Step k starts at column k - 64: step 0 is dark, and step 64 shows columns 0 to 63.
        return window(scene.columns, k - kColumns);
    case Effect::RunRight:
        // Step 0 starts at the width, so it is dark, and the text enters from the left.
        return window(scene.columns, width - k);
    case Effect::Pages:
        // Page k is columns 64k to 64k + 63.
        return window(scene.columns, k * kColumns);
    }
    return {};
}

// Scans of one play. A blink is its lit part and then its dark part; any other effect is steps
// times scans, so 16 scroll steps at 11 scans take 176.
qint64 playScans(const SignScene &scene)
{
    return scene.effect == Effect::Blink ? qint64(scene.scans) + scene.off
                                         : qint64(scene.scans) * scene.steps;
}

} // namespace

SignProgram::SignProgram(SignShow show)
{
    auto pass = std::make_shared<Pass>();
    qint64 steps = 0;
    qint64 scans = 0;
    for (const SignScene &scene : show.scenes) {
        // Each table takes the total reached before the scene, then one final entry for the pass,
        // so both tables hold one entry more than there are scenes.
        pass->starts.push_back(steps);
        pass->scans.push_back(scans);
        steps += qint64(scene.steps) * scene.repeat;
        scans += playScans(scene) * scene.repeat;
    }
    pass->starts.push_back(steps);
    pass->scans.push_back(scans);
    pass->show = std::move(show);
    m_pass = std::move(pass);
}

std::size_t SignProgram::sceneOf(qint64 index) const
{
    // The last scene starting at or before index.
    const auto &starts = m_pass->starts;
    // The search leaves out the final total, so an index at or past the end maps to the last
    // scene. Among equal starts upper_bound picks the last one, which skips scenes with no steps.
    // With starts {0, 2, 18}, index 1 maps to scene 0 and index 2 to scene 1.
    return std::size_t(std::upper_bound(starts.begin(), starts.end() - 1, index) - starts.begin()) -
           1;
}

DisplayStep SignProgram::at(qint64 index) const
{
    const std::size_t s = sceneOf(index);
    const SignScene &scene = m_pass->show.scenes[s];
    // play is the repeat being played and k is the step within it.
    const qint64 play = (index - m_pass->starts[s]) / scene.steps;
    const qint64 k = (index - m_pass->starts[s]) % scene.steps;
    const bool blink = scene.effect == Effect::Blink;
    // A blink counts its repeats; every other effect its steps.
    return {frameOf(scene, k), blink && k == 1 ? scene.off : scene.scans, scene.phase,
            int(blink ? play : k), int(blink ? scene.repeat : scene.steps)};
}

// The scans of all earlier scenes, plus whole plays of this one, plus the earlier steps of this
// play.
qint64 SignProgram::scansBefore(qint64 index) const
{
    if (index >= size())
        return m_pass->scans.back();
    const std::size_t s = sceneOf(index);
    const SignScene &scene = m_pass->show.scenes[s];
    const qint64 local = index - m_pass->starts[s];
    // With a scene at 11 scans a step over 16 steps, local 20 is one full play (176) plus 4 steps
    // (44), so 220 past the scene's start. For a blink, an odd local adds only its lit part.
    return m_pass->scans[s] + local / scene.steps * playScans(scene) +
           local % scene.steps * scene.scans;
}

std::vector<FrameRun> frameRuns(const SignProgram &program)
{
    std::vector<FrameRun> runs;
    // Every step of the pass is built, so the cost grows with size() even when runs merge heavily.
    for (qint64 i = 0; i < program.size(); ++i) {
        const DisplayStep step = program.at(i);
        if (!runs.empty() && runs.back().frame == step.frame)
            runs.back().scans += step.scans;
        else
            runs.push_back({step.frame, step.scans});
    }
    return runs;
}
