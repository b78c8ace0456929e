// The show window as the longest shows the board's flash takes are opened and
// edited. Targets: the LEDs play an edited 7,000-character scene within 100 ms;
// any show plays within 1 s of its opening or an edit, the process stays under
// 500 MB, and the event loop never stalls over 100 ms meanwhile.
#include "generator/DefaultTexts.h"
#include "window/BurnControl.h"
#include "window/ShowWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Long enough to measure a miss, not just to see one.
constexpr int kPatience = 120000;

// offset shifts the text, so that no scene is drawn alike in the show before.
QString textOfLength(int units, int offset = 0)
{
    const int size = int(kDefaultText.size());
    return kDefaultText.repeated((units + offset) / size + 1).mid(offset % size, units);
}

Show longScene(int repeat, int offset = 0)
{
    Show show;
    show.scenes = {{textOfLength(7000, offset), Effect::RunLeft, 6, 51, repeat}};
    return show;
}

Show hundredScenes(int offset = 0)
{
    Show show;
    show.scenes.assign(100, {textOfLength(3000, offset), Effect::RunLeft, 6, 51, 255});
    return show;
}

// So that each case counts its own peak, not the cases before it.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024; // in kB
    return -1;
}

// The longest the event loop went without a turn while watched; a 10 ms tick
// is the finest it sees.
class StallWatch
{
public:
    StallWatch()
    {
        QObject::connect(&m_tick, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_clock.start();
        m_tick.start(10);
    }
    void stop()
    {
        m_longest = std::max(m_longest, m_clock.elapsed());
        m_tick.stop();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

using Action = std::function<void(ShowWindow &, int round)>;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times action, from its start to the LEDs playing the model of the show as
// it then is; the window starts with show.
void untilCaughtUp(benchmark::State &state, const Show &show, const Action &action)
{
    resetPeak();
    BurnControl burns([] { return QString(); });
    ShowWindow window(show, burns, nullptr);
    window.show();
    QSignalSpy caughtUp(&window, &ShowWindow::caughtUp);
    if (!caughtUp.wait(kPatience))
        return state.SkipWithError("the first model never played");

    StallWatch stalls;
    std::vector<double> seconds;
    double longestCall = 0;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        stalls.start();
        clock.start();
        action(window, ++round);
        // Of the stall, the part the edit's own handling takes, before any model.
        longestCall = std::max(longestCall, double(clock.nsecsElapsed()) / 1e6);
        if (!caughtUp.wait(kPatience))
            return state.SkipWithError("the show never caught up");
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
        stalls.stop();
        state.SetIterationTime(seconds.back());
    }
    state.counters["median_ms"] = median(seconds) * 1000;
    state.counters["max_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000;
    state.counters["longest_stall_ms"] = double(stalls.longest());
    state.counters["longest_call_ms"] = longestCall;
    state.counters["peak_MB"] = peakMegabytes();
}

// A character typed at the end of the current scene's text, then taken back.
void typeCharacter(ShowWindow &window, int round)
{
    auto *text = window.findChild<QLineEdit *>("sceneText");
    text->setFocus();
    text->end(false);
    if (round % 2)
        // keyClicks would take the character as Latin-1.
        QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QStringLiteral("跑"),
                            Qt::NoModifier);
    else
        QTest::keyClick(text, Qt::Key_Backspace);
}

// A speed changed: modelled again from the columns already drawn.
void changeSpeed(ShowWindow &window, int round)
{
    window.findChild<QSpinBox *>("scans")->setValue(6 + round % 2);
}

void registerCase(const std::string &name, const Show &show, const Action &action, int iterations)
{
    benchmark::RegisterBenchmark(name.c_str(), untilCaughtUp, show, action)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations);
}

// The worst shows: every iteration opens a show none of whose texts the
// window has drawn, as a file opened over another is, then the edits.
void registerWorst(const std::string &name, const std::function<Show(int offset)> &make)
{
    registerCase(
        name + "/open", make(0),
        [make](ShowWindow &window, int round) { window.setShow(make(round % 2)); }, 6);
    registerCase(name + "/text", make(0), typeCharacter, 10);
    registerCase(name + "/speed", make(0), changeSpeed, 10);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCase("firstFrame/7000/text", longScene(1), typeCharacter, 20);
    registerCase("firstFrame/7000/speed", longScene(1), changeSpeed, 20);
    registerWorst("worst/7000x255", [](int offset) { return longScene(255, offset); });
    registerWorst("worst/100x3000x255", [](int offset) { return hundredScenes(offset); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
