#include "window/SceneEditor.h"

#include "generator/DefaultTexts.h"
#include "generator/DisplayStep.h"
#include "generator/SignShow.h"
#include "window/StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { TextColumn, EffectColumn, SpeedColumn, RepeatColumn };

// A long text's start is enough to tell scenes apart in the list.
constexpr int kListedCharacters = 40;
// Columns a full-width character takes at 12 points.
constexpr int kCharacterColumns = 16;

// The scene's speed as the sign shows it, in seconds or characters a second.
QString speedText(const Scene &scene)
{
    const double seconds = scene.scans * kScanMicroseconds / 1e6;
    switch (scene.effect) {
    case Effect::Blink:
        return QStringLiteral("亮 %1 秒").arg(seconds, 0, 'f', 2);
    case Effect::ScrollUp:
    case Effect::ScrollDown:
        return QStringLiteral("捲入 %1 秒").arg(kSignRows * seconds, 0, 'f', 2);
    case Effect::RunLeft:
    case Effect::RunRight:
        return QStringLiteral("每秒 %1 字").arg(1 / (kCharacterColumns * seconds), 0, 'f', 1);
    case Effect::Pages:
        return QStringLiteral("每頁 %1 秒").arg(seconds, 0, 'f', 2);
    }
    return {};
}

} // namespace

SceneEditor::SceneEditor(QWidget *parent) : QWidget(parent)
{
    m_face = named<QComboBox>("face");
    for (const FaceName &face : kFaces)
        m_face->addItem(face.name);
    m_bold = named<QCheckBox>("bold", QStringLiteral("粗體"));
    m_italic = named<QCheckBox>("italic", QStringLiteral("斜體"));
    m_brightness = named<QSpinBox>("brightness");
    m_brightness->setRange(1, Show::kMaxBrightness);
    m_brightness->setPrefix(QStringLiteral("亮度 "));
    m_brightness->setSuffix(QStringLiteral(" / %1").arg(Show::kMaxBrightness));

    m_styleBar = new QWidget(this);
    auto *style = new QHBoxLayout(m_styleBar);
    style->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_face, m_bold, m_italic, m_brightness})
        style->addWidget(widget);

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
    m_effect = named<QComboBox>("effect");
    // In the order of Effect, named as the players name them.
    for (qsizetype i = 0; i < effectNames().size(); ++i)
        m_effect->addItem(phaseName(effectPhase(Effect(i))));
    m_scans = named<QSpinBox>("scans");
    m_scans->setRange(1, kMaxScans);
    m_scans->setSuffix(QStringLiteral(" 次掃描"));
    m_speed = named<QLabel>("speed");
    m_off = named<QSpinBox>("off");
    m_off->setRange(0, kMaxScans);
    m_off->setPrefix(QStringLiteral("暗 "));
    m_off->setSuffix(QStringLiteral(" 次掃描"));
    m_repeat = named<QSpinBox>("repeat");
    m_repeat->setRange(1, kMaxRepeat);
    m_repeat->setSuffix(QStringLiteral(" 次"));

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
    auto *editor = new QFormLayout;
    editor->addRow(QStringLiteral("文字"), m_text);
    editor->addRow(QStringLiteral("效果"), timing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(sceneRow, 1);
    layout->addLayout(editor);

    connect(m_face, &QComboBox::currentTextChanged, this, [this](const QString &face) {
        editShow([&face](Show &show) { show.font.name = face; });
    });
    connect(m_bold, &QCheckBox::toggled, this,
            [this](bool on) { editShow([on](Show &show) { show.font.bold = on; }); });
    connect(m_italic, &QCheckBox::toggled, this,
            [this](bool on) { editShow([on](Show &show) { show.font.italic = on; }); });
    connect(m_brightness, &QSpinBox::valueChanged, this,
            [this](int value) { editShow([value](Show &show) { show.brightness = value; }); });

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
    connect(m_duplicate, &QPushButton::clicked, this,
            [this] { addScene(m_show.scenes[std::size_t(current())]); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int row = current();
        m_show.scenes.erase(m_show.scenes.begin() + row);
        fillList();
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
}

void SceneEditor::setShow(const Show &show)
{
    m_show = show;
    m_filling = true;
    m_face->setCurrentText(show.font.name);
    m_bold->setChecked(show.font.bold);
    m_italic->setChecked(show.font.italic);
    m_brightness->setValue(show.brightness);
    m_filling = false;
    fillList();
    select(0);
}

int SceneEditor::current() const
{
    return std::max(0, m_scenes->currentRow());
}

void SceneEditor::editShow(const std::function<void(Show &)> &edit)
{
    if (m_filling)
        return;
    edit(m_show);
    emit edited();
}

void SceneEditor::editScene(const std::function<void(Scene &)> &edit)
{
    if (m_filling)
        return;
    edit(m_show.scenes[std::size_t(current())]);
    fillRow(current());
    fillEditors();
    emit edited();
}

void SceneEditor::fillList()
{
    m_filling = true;
    m_scenes->setRowCount(int(m_show.scenes.size()));
    for (int row = 0; row < m_scenes->rowCount(); ++row)
        fillRow(row);
    m_filling = false;
}

void SceneEditor::fillRow(int row)
{
    const Scene &scene = m_show.scenes[std::size_t(row)];
    const QString text = scene.text.size() > kListedCharacters
                             ? scene.text.left(kListedCharacters) + QStringLiteral("…")
                             : scene.text;
    const QString cells[] = {
        text, phaseName(effectPhase(scene.effect)),
        QStringLiteral("%1 次掃描（%2）").arg(scene.scans).arg(speedText(scene)),
        QStringLiteral("%1 次").arg(scene.repeat)};
    for (int column = 0; column < 4; ++column) {
        if (!m_scenes->item(row, column))
            m_scenes->setItem(row, column, new QTableWidgetItem);
        m_scenes->item(row, column)->setText(cells[column]);
    }
}

void SceneEditor::fillEditors()
{
    const Scene &scene = m_show.scenes[std::size_t(current())];
    m_filling = true;
    if (m_text->text() != scene.text)
        m_text->setText(scene.text);
    m_effect->setCurrentIndex(int(scene.effect));
    m_scans->setValue(scene.scans);
    m_speed->setText(speedText(scene));
    m_off->setValue(scene.off);
    m_off->setEnabled(scene.effect == Effect::Blink);
    m_repeat->setValue(scene.repeat);
    m_filling = false;
    const int row = current();
    const int last = int(m_show.scenes.size()) - 1;
    m_remove->setEnabled(last > 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row < last);
}

void SceneEditor::select(int row)
{
    m_filling = true;
    m_scenes->setCurrentCell(row, TextColumn);
    m_filling = false;
    fillEditors();
}

void SceneEditor::addScene(const Scene &scene)
{
    const int row = current() + 1;
    m_show.scenes.insert(m_show.scenes.begin() + row, scene);
    fillList();
    select(row);
    emit edited();
}

void SceneEditor::moveScene(int by)
{
    const int row = current();
    std::swap(m_show.scenes[std::size_t(row)], m_show.scenes[std::size_t(row + by)]);
    fillRow(row);
    fillRow(row + by);
    select(row + by);
    emit edited();
}
