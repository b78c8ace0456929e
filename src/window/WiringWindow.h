#pragma once

#include <QWidget>

#include <functional>

class QIODevice;
class QPushButton;
class StatusLine;

// How to wire the sign to the board: the wiring sheet on screen, printed, or
// saved as a PNG or a PDF.
class WiringWindow : public QWidget
{
    Q_OBJECT

public:
    explicit WiringWindow(QWidget *parent = nullptr);

    // Asks where to save the sheet, suggested naming the file type; an empty
    // answer cancels. A file dialog unless replaced.
    std::function<QString(QWidget *parent, const QString &suggested)> askPath;

private:
    void print();
    void save(const QString &suffix, bool (*write)(QIODevice &));

    StatusLine *m_status;
    QString m_folder;
};
