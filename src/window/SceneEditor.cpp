/*
 * Edits a Show kept in m_show. Widget changes write into it through editShow and editScene, which
 * emit edited, and fillList, fillRow and fillEditors copy it back out to the table and editors.
 * m_filling is raised while widgets are set from the show, so the change signals they fire are
 * dropped instead of being written back. The current scene is the table's current row as read by
 * current(), and scene edits go to that row, so scene code needs at least one scene. setShow lists
 * the scenes and selects the first, which fills the editors.
 */
#include "window/SceneEditor.h"

#include "generator/DefaultTexts.h"
#include "generator/DisplayStep.h"
#include "generator/SceneFields.h"
#include "generator/SignShow.h"
#include "window/StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Table columns in the order of the header labels set in the constructor; fillRow writes its four
// cells in the same order.
enum Column { TextColumn, EffectColumn, SpeedColumn, RepeatColumn };

// A long text's start is enough to tell scenes apart in the list.
constexpr int kListedCharacters = 40;
// Columns a full-width character takes at 12 points.
constexpr int kCharacterColumns = 16;

// The scene's speed as the sign shows it, in seconds or characters a second.
QString speedText(const Scene &scene)
{
    // One scan lasts kScanMicroseconds, so seconds is how long one step of the effect is held; for
    // a run, seconds of 0.02 gives 1 / (16 × 0.02) = 3.125, shown as 每秒 3.1 字, as if a character
    // crossed kCharacterColumns columns one step each.
    const double seconds = scene.scans * kScanMicroseconds / 1e6;
    switch (scene.effect) {
    case Effect::Blink:
        return QStringLiteral("亮 %1 秒").arg(seconds, 0, 'f', 2);
    case Effect::ScrollUp:
    case Effect::ScrollDown:
        // A scroll takes one step per row, so the text has rolled in after kSignRows steps.
        return QStringLiteral("捲入 %1 秒").arg(kSignRows * seconds, 0, 'f', 2);
    case Effect::RunLeft:
    case Effect::RunRight:
        return QStringLiteral("每秒 %1 字").arg(1 / (kCharacterColumns * seconds), 0, 'f', 1);
    case Effect::Pages:
        return QStringLiteral("每頁 %1 秒").arg(seconds, 0, 'f', 2);
    }
    // Reached only for a value outside the listed effects; the speed cell then shows no speed.
    return {};
}

QTimeEdit *timeEdit(const char *name)
{
    auto *edit = named<QTimeEdit>(name);
    // Hours and minutes only, as scenes and night dimming keep times in whole minutes.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

int minutesOf(const QTime &time)
{
    // Minutes since midnight: 14:05 gives 14 × 60 + 5 = 845.
    return time.hour() * 60 + time.minute();
}

QTime timeOf(int minutes)
{
    // The inverse of minutesOf: 845 gives 14:05; only values below 24 × 60 give a valid time.
    return QTime(minutes / 60, minutes % 60);
}

} // namespace

SceneEditor::SceneEditor(QWidget *parent) : QWidget(parent)
{
    // Filled with the font names of kFaces, so setShow can pick the face by its text.
    m_face = named<QComboBox>("face");
    for (const FaceName &face : kFaces)
        m_face->addItem(face.name);
    m_bold = named<QCheckBox>("bold", QStringLiteral("粗體"));
    m_italic = named<QCheckBox>("italic", QStringLiteral("斜體"));
    m_brightness = named<QSpinBox>("brightness");
    m_brightness->setRange(1, Show::kMaxBrightness);
    m_brightness->setPrefix(QStringLiteral("亮度 "));
    m_brightness->setSuffix(QStringLiteral(" / %1").arg(Show::kMaxBrightness));

    m_night = named<QCheckBox>("night", QStringLiteral("夜間調暗"));
    m_nightFrom = timeEdit("nightFrom");
    m_nightTo = timeEdit("nightTo");
    m_nightBrightness = named<QSpinBox>("nightBrightness");
    // Starts at 1, since setShow reads a night brightness of zero as no dimming at all.
    m_nightBrightness->setRange(1, Show::kMaxBrightness);
    m_nightBrightness->setPrefix(QStringLiteral("亮度 "));

    // Built as its own widget and not added to this editor's layout; the owner places it through
    // styleBar().
    m_styleBar = new QWidget(this);
    auto *style = new QHBoxLayout(m_styleBar);
    style->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_face, m_bold, m_italic, m_brightness, m_night, m_nightFrom,
             named<QLabel>("nightUntil", QStringLiteral("至")), m_nightTo, m_nightBrightness})
        style->addWidget(widget);

    // One row per scene; cells are read-only text written by fillRow, and picking a row chooses
    // the scene to edit.
    m_scenes = named<QTableWidget>("scenes", 0, 4);
    m_scenes->setHorizontalHeaderLabels({QStringLiteral("文字"), QStringLiteral("效果"),
                                         QStringLiteral("速度"), QStringLiteral("重複")});
    m_scenes->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_scenes->horizontalHeader()->setSectionResizeMode(EffectColumn, QHeaderView::ResizeToContents);
    m_scenes->horizontalHeader()->setSectionResizeMode(SpeedColumn, QHeaderView::ResizeToContents);
    m_scenes->horizontalHeader()->setSectionResizeMode(RepeatColumn, QHeaderView::ResizeToContents);
    m_scenes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_scenes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_scenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_scenes->setWordWrap(false);
    m_add = named<QPushButton>("addScene", QStringLiteral("新增"));
    m_duplicate = named<QPushButton>("duplicateScene", QStringLiteral("複製"));
    m_remove = named<QPushButton>("removeScene", QStringLiteral("移除"));
    m_up = named<QPushButton>("sceneUp", QStringLiteral("上移"));
    m_down = named<QPushButton>("sceneDown", QStringLiteral("下移"));

    m_text = named<QLineEdit>("sceneText");
    m_text->setMaxLength(kTextLimit);
    m_insertField = named<QToolButton>("insertField");
    m_insertField->setText(QStringLiteral("插入欄位"));
    m_insertField->setPopupMode(QToolButton::InstantPopup);
    auto *fields = new QMenu(m_insertField);
    for (const auto &[name, field] :
         {std::pair{"時:分（14:05）", Field::HourMinute},
          std::pair{"時:分:秒（14:05:30）", Field::HourMinuteSecond},
          std::pair{"月/日（12/13）", Field::MonthDay}, std::pair{"星期（一…日）", Field::Weekday},
          std::pair{"倒數天數…", Field::Countdown}})
        fields->addAction(QString::fromUtf8(name), this, [this, field] {
            // A countdown starts a month ahead; its date is then edited in the text.
            insertField(fieldText(field, QDate::currentDate().addMonths(1)));
        });
    m_insertField->setMenu(fields);
    m_note = named<QLabel>("sceneNote");
    m_note->setWordWrap(true);
    m_effect = named<QComboBox>("effect");
    // In the order of Effect, named as the players name them.
    for (qsizetype i = 0; i < effectNames().size(); ++i)
        m_effect->addItem(phaseName(effectPhase(Effect(i))));
    m_scans = named<QSpinBox>("scans");
    // Scans start at 1, so every step lasts at least one scan.
    m_scans->setRange(1, kMaxScans);
    m_scans->setSuffix(QStringLiteral(" 次掃描"));
    m_speed = named<QLabel>("speed");
    m_off = named<QSpinBox>("off");
    // Zero means no dark scans; fillEditors enables this box only for Blink.
    m_off->setRange(0, kMaxScans);
    m_off->setPrefix(QStringLiteral("暗 "));
    m_off->setSuffix(QStringLiteral(" 次掃描"));
    m_repeat = named<QSpinBox>("repeat");
    m_repeat->setRange(1, kMaxRepeat);
    m_repeat->setSuffix(QStringLiteral(" 次"));
    m_timed = named<QCheckBox>("timed", QStringLiteral("只在"));
    m_from = timeEdit("from");
    m_from->setTime(QTime(8, 0));
    m_to = timeEdit("to");
    m_to->setTime(QTime(17, 0));
    // Seven day boxes, index 0 to 6, each standing for the bit of Scene::days with the same index.
    for (int day = 0; day < 7; ++day)
        m_days.push_back(
            named<QCheckBox>(QStringLiteral("day%1").arg(day + 1).toLatin1(), weekdayNames()[day]));

    auto *sceneButtons = new QVBoxLayout;
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_add, m_duplicate, m_remove, m_up, m_down})
        sceneButtons->addWidget(widget);
    sceneButtons->addStretch(1);
    auto *sceneRow = new QHBoxLayout;
    sceneRow->addWidget(m_scenes, 1);
    sceneRow->addLayout(sceneButtons);
    auto *timing = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_effect, m_scans, m_speed})
        timing->addWidget(widget);
    timing->addStretch(1);
    timing->addWidget(m_off);
    timing->addWidget(m_repeat);
    auto *text = new QHBoxLayout;
    text->addWidget(m_text, 1);
    text->addWidget(m_insertField);
    auto *when = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_timed, m_from, named<QLabel>("until", QStringLiteral("至")), m_to})
        when->addWidget(widget);
    when->addSpacing(12);
    for (QCheckBox *day : m_days)
        when->addWidget(day);
    when->addStretch(1);
    auto *editor = new QFormLayout;
    editor->addRow(QStringLiteral("文字"), text);
    editor->addRow(QString(), m_note);
    editor->addRow(QStringLiteral("效果"), timing);
    editor->addRow(QStringLiteral("播放"), when);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(sceneRow, 1);
    layout->addLayout(editor);

    // Style edits go straight into m_show through editShow, which drops them while setShow is
    // filling these widgets.
    connect(m_face, &QComboBox::currentTextChanged, this, [this](const QString &face) {
        editShow([&face](Show &show) { show.font.name = face; });
    });
    connect(m_bold, &QCheckBox::toggled, this,
            [this](bool on) { editShow([on](Show &show) { show.font.bold = on; }); });
    connect(m_italic, &QCheckBox::toggled, this,
            [this](bool on) { editShow([on](Show &show) { show.font.italic = on; }); });
    connect(m_brightness, &QSpinBox::valueChanged, this,
            [this](int value) { editShow([value](Show &show) { show.brightness = value; }); });
    // Rebuilt whole from all four night editors on any of their changes, so from, to and
    // brightness always agree with the boxes; unchecked stores Night{}.
    const auto night = [this] {
        editShow([this](Show &show) {
            show.night = m_night->isChecked()
                             ? Night{minutesOf(m_nightFrom->time()), minutesOf(m_nightTo->time()),
                                     m_nightBrightness->value()}
                             : Night{};
        });
    };
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_nightFrom, m_nightTo, m_nightBrightness}) {
        // Disabled until 夜間調暗 is checked; the toggle enables them, also when setShow checks it.
        widget->setEnabled(false);
        connect(m_night, &QCheckBox::toggled, widget, &QWidget::setEnabled);
    }
    connect(m_night, &QCheckBox::toggled, this, night);
    connect(m_nightFrom, &QTimeEdit::timeChanged, this, night);
    connect(m_nightTo, &QTimeEdit::timeChanged, this, night);
    connect(m_nightBrightness, &QSpinBox::valueChanged, this, night);

    // Only a row picked by the user gets past this: fillList and select raise m_filling around
    // their own row changes, and select fills the editors itself, so no currentChanged is emitted
    // for them.
    connect(m_scenes, &QTableWidget::currentCellChanged, this, [this] {
        if (m_filling)
            return;
        fillEditors();
        emit currentChanged();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        addScene(Scene());
        m_text->setFocus();
    });
    // Copies the current scene and inserts the copy just after it.
    connect(m_duplicate, &QPushButton::clicked, this,
            [this] { addScene(m_show.scenes[std::size_t(current())]); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int row = current();
        // The remove button is enabled only with two or more scenes, so at least one is left to
        // select.
        m_show.scenes.erase(m_show.scenes.begin() + row);
        fillList();
        // Keeps the same row, or the new last one: removing row 2 of 3 selects row 1.
        select(std::min(row, int(m_show.scenes.size()) - 1));
        emit edited();
    });
    connect(m_up, &QPushButton::clicked, this, [this] { moveScene(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveScene(1); });

    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &text) { editScene([&](Scene &scene) { scene.text = text; }); });
    connect(m_effect, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A new effect starts at its own pace, as a file that leaves them out gives it.
        editScene([index](Scene &scene) {
            scene.effect = Effect(index);
            // fillEditors, run by editScene, then shows these defaults in the spin boxes without
            // their signals coming back here.
            scene.scans = defaultScans(scene.effect);
            scene.repeat = defaultRepeat(scene.effect);
        });
    });
    connect(m_scans, &QSpinBox::valueChanged, this,
            [this](int value) { editScene([value](Scene &scene) { scene.scans = value; }); });
    connect(m_off, &QSpinBox::valueChanged, this,
            [this](int value) { editScene([value](Scene &scene) { scene.off = value; }); });
    connect(m_repeat, &QSpinBox::valueChanged, this,
            [this](int value) { editScene([value](Scene &scene) { scene.repeat = value; }); });
    const auto scheduled = [this] {
        editScene([this](Scene &scene) {
            const bool timed = m_timed->isChecked();
            // An untimed scene stores from and to as 0, an equal pair that fillEditors reads as
            // untimed.
            scene.from = timed ? minutesOf(m_from->time()) : 0;
            scene.to = timed ? minutesOf(m_to->time()) : 0;
            // Day boxes pack into bits, box 0 lowest: only the first and third checked gives 0b101
            // = 5.
            scene.days = 0;
            for (int day = 0; day < 7; ++day)
                scene.days |= m_days[std::size_t(day)]->isChecked() << day;
        });
    };
    connect(m_timed, &QCheckBox::toggled, this, scheduled);
    connect(m_from, &QTimeEdit::timeChanged, this, scheduled);
    connect(m_to, &QTimeEdit::timeChanged, this, scheduled);
    for (QCheckBox *day : m_days)
        connect(day, &QCheckBox::toggled, this, scheduled);
}

void SceneEditor::insertField(const QString &field)
{
    // insert replaces any selected text and puts the field at the cursor; its textChanged reaches
    // editScene just as typing does.
    m_text->insert(field);
    m_text->setFocus();
}

QString SceneEditor::sceneNote() const
{
    // The first check that applies is the note, in this order: a countdown on or before today,
    // then the message textPieces wrote into wrong, then no days chosen, then equal times while 只在
    // is checked.
    const Scene &scene = m_show.scenes[std::size_t(current())];
    QString wrong;
    for (const TextPiece &piece : textPieces(scene.text, &wrong))
        if (piece.field == Field::Countdown && piece.countdown <= QDate::currentDate())
            return QStringLiteral("%1 已到或已過：顯示 0。")
                .arg(fieldText(Field::Countdown, piece.countdown));
    if (!wrong.isEmpty())
        return wrong;
    if (scene.days == 0)
        return QStringLiteral("沒有選任何一天：這一幕不會播放。");
    // Equal times are stored like an untimed scene, so only the checkbox tells the two apart.
    if (m_timed->isChecked() && scene.from == scene.to)
        return QStringLiteral("開始與結束是同一時刻：這一幕不會播放。");
    return {};
}

void SceneEditor::setShow(const Show &show)
{
    m_show = show;
    // Setting the style widgets fires their change signals; with m_filling up, editShow ignores
    // them, so loading a show emits no edited.
    m_filling = true;
    m_face->setCurrentText(show.font.name);
    m_bold->setChecked(show.font.bold);
    m_italic->setChecked(show.font.italic);
    m_brightness->setValue(show.brightness);
    m_night->setChecked(show.night.brightness > 0);
    // Without dimming, the boxes offer 18:00 to 07:00 at brightness 2 for when it is turned on.
    m_nightFrom->setTime(timeOf(show.night.brightness ? show.night.from : 18 * 60));
    m_nightTo->setTime(timeOf(show.night.brightness ? show.night.to : 7 * 60));
    m_nightBrightness->setValue(show.night.brightness ? show.night.brightness : 2);
    m_filling = false;
    fillList();
    select(0);
}

int SceneEditor::current() const
{
    // With no current row currentRow is -1 and scene 0 is used instead, so callers need at least
    // one scene.
    return std::max(0, m_scenes->currentRow());
}

void SceneEditor::editShow(const std::function<void(Show &)> &edit)
{
    // Ignored while widgets are being set from m_show, which would otherwise write the same values
    // back and emit edited.
    if (m_filling)
        return;
    edit(m_show);
    emit edited();
}

void SceneEditor::editScene(const std::function<void(Scene &)> &edit)
{
    if (m_filling)
        return;
    // The row's cells and the editors are refreshed after each change, so the table, speed label
    // and note follow it, e.g. a new effect's default scans.
    edit(m_show.scenes[std::size_t(current())]);
    fillRow(current());
    fillEditors();
    emit edited();
}

void SceneEditor::fillList()
{
    // Changing the row count can move the current cell; m_filling keeps that from reaching the
    // currentCellChanged handler.
    m_filling = true;
    m_scenes->setRowCount(int(m_show.scenes.size()));
    for (int row = 0; row < m_scenes->rowCount(); ++row)
        fillRow(row);
    m_filling = false;
}

void SceneEditor::fillRow(int row)
{
    // Texts of more than kListedCharacters characters show only that many and an ellipsis.
    const Scene &scene = m_show.scenes[std::size_t(row)];
    const QString text = scene.text.size() > kListedCharacters
                             ? scene.text.left(kListedCharacters) + QStringLiteral("…")
                             : scene.text;
    const QString cells[] = {
        text, phaseName(effectPhase(scene.effect)),
        QStringLiteral("%1 次掃描（%2）").arg(scene.scans).arg(speedText(scene)),
        QStringLiteral("%1 次").arg(scene.repeat)};
    for (int column = 0; column < 4; ++column) {
        // Items are made the first time a row is filled and reused afterwards.
        if (!m_scenes->item(row, column))
            m_scenes->setItem(row, column, new QTableWidgetItem);
        m_scenes->item(row, column)->setText(cells[column]);
    }
}

void SceneEditor::fillEditors()
{
    const Scene &scene = m_show.scenes[std::size_t(current())];
    m_filling = true;
    // setText also moves the cursor to the end and clears undo; while the user types, the scene
    // already holds the typed text, so it is left alone.
    if (m_text->text() != scene.text)
        m_text->setText(scene.text);
    // The setters from here on run under m_filling, so their change signals do not write back into
    // the scene.
    m_effect->setCurrentIndex(int(scene.effect));
    m_scans->setValue(scene.scans);
    m_speed->setText(speedText(scene));
    m_off->setValue(scene.off);
    m_off->setEnabled(scene.effect == Effect::Blink);
    m_repeat->setValue(scene.repeat);
    // Times typed before 只在 is checked, or equal ones, stay in their boxes.
    if (scene.from != scene.to) {
        m_from->setTime(timeOf(scene.from));
        m_to->setTime(timeOf(scene.to));
    }
    // Checked when the times differ, or when the user left 只在 checked with equal boxes, so the
    // equal-times note can show: 08:00 to 08:00 is stored as 480 and 480 yet stays checked.
    const bool timed =
        scene.from != scene.to || (m_timed->isChecked() && m_from->time() == m_to->time());
    m_timed->setChecked(timed);
    m_from->setEnabled(timed);
    m_to->setEnabled(timed);
    for (int day = 0; day < 7; ++day)
        m_days[std::size_t(day)]->setChecked(scene.days >> day & 1);
    m_filling = false;
    const QString note = sceneNote();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    const int row = current();
    const int last = int(m_show.scenes.size()) - 1;
    // Removing needs a scene to remain; moving up or down needs a neighbour on that side.
    m_remove->setEnabled(last > 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row < last);
}

void SceneEditor::select(int row)
{
    // setCurrentCell fires currentCellChanged; with m_filling up that handler returns, and
    // fillEditors below fills the editors instead.
    m_filling = true;
    m_scenes->setCurrentCell(row, TextColumn);
    m_filling = false;
    fillEditors();
}

void SceneEditor::addScene(const Scene &scene)
{
    // The new scene goes just after the current one: with row 1 current it is inserted at 2 and
    // selected.
    const int row = current() + 1;
    m_show.scenes.insert(m_show.scenes.begin() + row, scene);
    fillList();
    select(row);
    emit edited();
}

void SceneEditor::moveScene(int by)
{
    const int row = current();
    // The up and down buttons are enabled only when row + by is a scene, so the swap stays in
    // range.
    std::swap(m_show.scenes[std::size_t(row)], m_show.scenes[std::size_t(row + by)]);
    fillRow(row);
    fillRow(row + by);
    // The selection follows the moved scene to its new row.
    select(row + by);
    emit edited();
}
