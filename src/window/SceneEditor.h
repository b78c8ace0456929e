#pragma once

#include "generator/Show.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimeEdit;
class QToolButton;

// Edits a show: its scenes listed, added, duplicated, removed and reordered,
// the chosen one's text (fields inserted from a menu), effect, speed, repeat
// and times of day, and the show's face, style, brightness and dimming at
// night, which styleBar() holds for the owner to place.
class SceneEditor : public QWidget
{
    Q_OBJECT

public:
    explicit SceneEditor(QWidget *parent = nullptr);

    const Show &show() const { return m_show; }
    // Lists show and chooses its first scene.
    void setShow(const Show &show);
    int current() const;
    QWidget *styleBar() const { return m_styleBar; }

signals:
    // The show changed through the editor.
    void edited();
    // Another scene was chosen, or the chosen one moved.
    void currentChanged();

private:
    // Changes the current scene and shows the change.
    void editScene(const std::function<void(Scene &)> &edit);
    void editShow(const std::function<void(Show &)> &edit);
    void fillList();
    void fillRow(int row);
    void fillEditors();
    void select(int row);
    void addScene(const Scene &scene);
    void moveScene(int by);
    void insertField(const QString &field);
    // What is wrong with the current scene's fields and times, or nothing.
    QString sceneNote() const;

    Show m_show;
    // Editors being filled from the show, not edited.
    bool m_filling = false;

    QWidget *m_styleBar;
    QComboBox *m_face;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QSpinBox *m_brightness;
    QCheckBox *m_night;
    QTimeEdit *m_nightFrom;
    QTimeEdit *m_nightTo;
    QSpinBox *m_nightBrightness;
    QTableWidget *m_scenes;
    QPushButton *m_add;
    QPushButton *m_duplicate;
    QPushButton *m_remove;
    QPushButton *m_up;
    QPushButton *m_down;
    QLineEdit *m_text;
    QToolButton *m_insertField;
    QLabel *m_note;
    QComboBox *m_effect;
    QSpinBox *m_scans;
    QLabel *m_speed;
    QSpinBox *m_off;
    QSpinBox *m_repeat;
    QCheckBox *m_timed;
    QTimeEdit *m_from;
    QTimeEdit *m_to;
    std::vector<QCheckBox *> m_days;
};
