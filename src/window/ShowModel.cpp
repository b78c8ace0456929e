/*
 * Builds ShowModel values off the main thread. ShowModeller runs buildShowModel on one worker
 * thread at a time; a show asked for during a run waits in m_next, the newest replacing any other.
 * When a run ends, its model becomes m_current, the waiting show starts with it as the earlier
 * model, and modelled is emitted.
 */
#include "window/ShowModel.h"

#include "board/ShowImage.h"
#include "generator/GenerationRun.h"

#include <QThread>

#include <unordered_map>

ShowModel buildShowModel(const Show &show, const ShowModel &earlier)
{
    ShowModel model;
    model.show = show;
    std::unordered_map<QString, const SceneColumns *> before;
    // Earlier columns are reused only with the same font, matched by scene text; with duplicate
    // texts the first one's columns are kept.
    if (earlier.show.font == show.font)
        for (std::size_t i = 0; i < earlier.columns.size(); ++i)
            before.try_emplace(earlier.show.scenes[i].text, &earlier.columns[i]);
    model.columns = sampleShow(show, [&before](const QString &text) {
        const auto found = before.find(text);
        return found == before.end() ? nullptr : found->second;
    });
    GlyphCanvas canvas;
    canvas.setFont(show.font);
    model.sign = signShow(show, model.columns);
    model.notes = textNotes(QString(), showTexts(show), canvas);
    model.imageBytes = showImageBytes(model.sign);
    return model;
}

ShowModeller::~ShowModeller()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void ShowModeller::model(const Show &show)
{
    if (m_thread)
        m_next = show;
    else
        start(show);
}

void ShowModeller::start(const Show &show)
{
    m_thread = QThread::create(
        [this, show, earlier = m_current] { m_built = buildShowModel(show, earlier); });
    connect(m_thread, &QThread::finished, this, &ShowModeller::ended);
    m_thread->start();
}

void ShowModeller::ended()
{
    // Waiting before m_built is read makes sure the worker's write to it has finished.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_current = std::move(m_built);
    // The next model starts before this one plays, so it is ready the sooner.
    if (m_next) {
        start(*m_next);
        m_next.reset();
    }
    emit modelled();
}
