#pragma once

#include <QComboBox>

// An editable list of the serial ports a board may be on, likely boards first,
// read again each time it opens; with none, it says no board is plugged in.
// The user may also type a path.
class PortBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PortBox(QWidget *parent = nullptr);

    void showPopup() override;

    // The chosen port's path, or what the user typed.
    QString port() const;

private:
    void refresh();
};
