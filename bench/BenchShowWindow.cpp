// The show window as a 7,000-character scene is edited. Target: the LEDs play
// the edited show within 100 ms of the edit, and the event loop never stalls
// over 100 ms meanwhile.
#include "generator/DefaultTexts.h"
#include "window/BurnControl.h"
#include "window/ShowWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString textOfLength(int units)
{
    return kDefaultText.repeated(units / int(kDefaultText.size()) + 1).left(units);
}

// edit changes the long scene; the time is from the edit to the new model playing.
void firstFrame(benchmark::State &state, const std::function<void(ShowWindow &, int)> &edit)
{
    BurnControl burns([] { return QString(); });
    Show show;
    show.scenes = {{textOfLength(7000), Effect::RunLeft, 6, 51, 1}};
    ShowWindow window(show, burns, nullptr);
    window.show();
    QSignalSpy caughtUp(&window, &ShowWindow::caughtUp);
    if (!caughtUp.wait(10000))
        return state.SkipWithError("the first model never played");

    QElapsedTimer clock;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, clock.restart()); });
    tick.start(10);
    clock.start();
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer edited;
        edited.start();
        edit(window, ++round);
        if (!caughtUp.wait(10000))
            return state.SkipWithError("an edit never played");
        state.SetIterationTime(double(edited.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_stall_ms"] = double(std::max(longest, clock.elapsed()));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A character typed into the long text: drawn and modelled again.
    benchmark::RegisterBenchmark("firstFrame/7000/text", firstFrame,
                                 [](ShowWindow &window, int round) {
                                     auto *text = window.findChild<QLineEdit *>("sceneText");
                                     text->setText(textOfLength(7000) + QString(round % 2, u'跑'));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
    // A speed changed: modelled again from the columns already drawn.
    benchmark::RegisterBenchmark("firstFrame/7000/speed", firstFrame,
                                 [](ShowWindow &window, int round) {
                                     window.findChild<QSpinBox *>("scans")->setValue(6 + round % 2);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
