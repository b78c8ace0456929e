#include "window/PortBox.h"

#include "board/SerialPorts.h"
#include "common/Messages.h"

#include <QLineEdit>

PortBox::PortBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    refresh();
    // A chosen item shows its path alone, so the box holds what will be used.
    connect(this, &QComboBox::activated, this,
            [this](int index) { setEditText(itemData(index).toString()); });
}

void PortBox::showPopup()
{
    refresh();
    QComboBox::showPopup();
}

QString PortBox::port() const
{
    return currentText().trimmed();
}

void PortBox::refresh()
{
    const QString typed = currentText();
    clear();
    for (const SerialPortEntry &entry : availablePorts()) {
        // The computer's own ports are never the board; typing one still works.
        if (entry.kind == SerialPortEntry::Kind::Builtin)
            continue;
        const QString mark = entry.kind == SerialPortEntry::Kind::Mega    ? QStringLiteral("★ ")
                             : entry.kind == SerialPortEntry::Kind::Clone ? QStringLiteral("☆ ")
                                                                          : QString();
        // Another USB device goes by its own name.
        const QString kind = Messages::portKind(entry.kind);
        addItem(QStringLiteral("%1 — %2%3")
                    .arg(entry.path, mark, kind.isEmpty() ? entry.description : kind),
                entry.path);
    }
    lineEdit()->setPlaceholderText(count() == 0 ? Messages::noBoard() : QString());
    setEditText(typed.isEmpty() && count() > 0 ? itemData(0).toString() : typed);
}
