#pragma once

#include "generator/SignShow.h"
#include "generator/TextNotes.h"

#include <QObject>

#include <optional>
#include <vector>

class QThread;

// Everything the show window plays and checks of one show: drawn, sampled and
// modelled off the event loop, since a long scene takes a while.
struct ShowModel
{
    Show show;
    std::vector<SceneColumns> columns;
    SignShow sign; // its fields not filled in: what a burn and 即時 send
    TextNotes notes;
    qint64 imageBytes = 0;
};

// The model of show; scenes drawn alike in earlier are taken from it, not drawn again.
ShowModel buildShowModel(const Show &show, const ShowModel &earlier);

// Models the shows it is given on a thread of its own, the newest given after
// the one being modelled; no widgets, so the window never waits on a model.
class ShowModeller : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Waits for a model being built.
    ~ShowModeller() override;

    void model(const Show &show);
    // The newest model built.
    const ShowModel &current() const { return m_current; }
    bool isBusy() const { return m_thread != nullptr; }

signals:
    // current() is newer; the next show may already be being modelled.
    void modelled();

private:
    void start(const Show &show);
    void ended();

    QThread *m_thread = nullptr;
    ShowModel m_current;
    // Set by the thread, read once it has ended.
    ShowModel m_built;
    std::optional<Show> m_next;
};
