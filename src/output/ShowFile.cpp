/*
 * Reads and writes the show as JSON. readShow parses the bytes and reports a parse failure as line
 * and column. It then checks the top-level fields through a Fields reader, reads the optional
 * night with readNight and each scene with readScene. Fields holds one object, a prefix naming
 * where it is, and the caller's error string; each check returns false after fail() fills that
 * string, so checks are chained with && and stop at the first failure. The file's version decides
 * which field names are allowed and how scene texts are taken. writeShow writes each scene's text,
 * effect, scans and repeat, and leaves out the fields that are at their defaults.
 */
#include "output/ShowFile.h"

#include "generator/SceneFields.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Line and column, from 1, of a byte offset.
QString place(const QByteArray &json, qsizetype offset)
{
    const QByteArray before = json.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return QCoreApplication::translate("Messages", "line %1, column %2")
        .arg(before.count('\n') + 1)
        .arg(QString::fromUtf8(before.mid(lineStart)).size() + 1);
}

// Reads the fields of object that fields names, each with its check; refuses any other.
class Fields
{
public:
    // error must point somewhere, since fail() writes through it.
    Fields(const QJsonObject &object, QString where, QString *error)
        : m_object(object), m_where(std::move(where)), m_error(error)
    {}

    bool only(const QStringList &names)
    {
        // Fails on the first key that is not among names, and the message lists the allowed ones.
        for (const QString &key : m_object.keys())
            if (!names.contains(key))
                return fail(QCoreApplication::translate(
                                "Messages", "there is no field \"%1\"; the fields are %2")
                                .arg(key, names.join(QStringLiteral(", "))));
        return true;
    }
    bool number(const QString &name, int low, int high, int *value)
    {
        // An absent field leaves *value untouched, so whatever the caller set beforehand stands as
        // the default.
        const QJsonValue field = m_object.value(name);
        if (field.isUndefined())
            return true;
        const double number = field.toDouble(-1);
        // The int round-trip rejects fractions: 3.0 passes as 3, while 2.5 fails.
        if (!field.isDouble() || number != int(number) || number < low || number > high)
            return fail(
                QCoreApplication::translate("Messages", "%1 must be a whole number from %2 to %3")
                    .arg(name)
                    .arg(low)
                    .arg(high));
        *value = int(number);
        return true;
    }
    bool flag(const QString &name, bool *value)
    {
        const QJsonValue field = m_object.value(name);
        // Absent leaves the caller's default, as in number().
        if (field.isUndefined())
            return true;
        if (!field.isBool())
            return fail(
                QCoreApplication::translate("Messages", "%1 must be true or false").arg(name));
        *value = field.toBool();
        return true;
    }
    bool text(const QString &name, QString *value)
    {
        const QJsonValue field = m_object.value(name);
        // An absent field is not a string, so any field read with text() is required; optional
        // ones must be checked for first.
        if (!field.isString())
            return fail(QCoreApplication::translate("Messages", "%1 must be a text").arg(name));
        *value = field.toString();
        // The window's boxes would cut a longer text at its first edit, and save it cut.
        if (value->size() > kTextLimit)
            return fail(
                QCoreApplication::translate(
                    "Messages", "%1 is longer than the %2 characters a text box takes; shorten it")
                    .arg(name)
                    .arg(kTextLimit));
        return true;
    }
    // A time of day, HH:MM, as minutes.
    bool time(const QString &name, int *minutes)
    {
        const QJsonValue field = m_object.value(name);
        // A missing or non-string field reads as an empty string, which gives an invalid time and
        // the same message. Example: "17:30" becomes 1050 minutes.
        const QTime time = QTime::fromString(field.toString(), QStringLiteral("HH:mm"));
        if (!field.isString() || !time.isValid())
            return fail(QCoreApplication::translate("Messages",
                                                    "%1 must be a time of day such as \"08:00\"")
                            .arg(name));
        *minutes = time.hour() * 60 + time.minute();
        return true;
    }
    // from and to, both or neither; equal ones would never open.
    bool span(int *from, int *to)
    {
        // Exactly one of the two present is refused. A from later than to is accepted, as in a
        // night of "18:00" to "07:00".
        const bool hasFrom = m_object.contains(QStringLiteral("from"));
        if (hasFrom != m_object.contains(QStringLiteral("to")))
            return fail(QCoreApplication::translate("Messages", "from and to go together"));
        if (!hasFrom)
            return true;
        if (!time(QStringLiteral("from"), from) || !time(QStringLiteral("to"), to))
            return false;
        // Equal times are refused because writeShow treats from == to as the whole day and would
        // drop them.
        if (*from == *to)
            return fail(QCoreApplication::translate(
                "Messages", "from and to are the same time, so it never begins; leave both out "
                            "for the whole day"));
        return true;
    }
    bool days(int *days)
    {
        // Each character is looked up in weekdayNames() and sets its bit; an unknown character, or
        // a day already set, fails.
        const QJsonValue field = m_object.value(QStringLiteral("days"));
        if (field.isUndefined())
            return true;
        *days = 0;
        for (const QChar day : field.toString()) {
            const qsizetype weekday = weekdayNames().indexOf(day);
            if (weekday < 0 || *days >> weekday & 1)
                return fail(
                    QCoreApplication::translate(
                        "Messages", "days are written with %1, each once, such as \"一二三四五\"")
                        .arg(weekdayNames()));
            *days |= 1 << weekday;
        }
        // A non-string value reads as empty, leaves no day set, and ends up here with the "names
        // no day" message.
        if (!field.isString() || *days == 0)
            return fail(QCoreApplication::translate(
                "Messages", "days names no day, so it never plays; leave it out for every day"));
        return true;
    }
    bool fail(const QString &what)
    {
        *m_error = m_where.isEmpty() ? what : m_where + QStringLiteral(": ") + what;
        return false;
    }

private:
    QJsonObject m_object;
    QString m_where;
    QString *m_error;
};

bool readScene(const QJsonValue &value, int number, int version, Scene *scene, QString *error)
{
    // The Fields reader is built before the object check so that even that failure carries the
    // scene's prefix; a non-object reads as an empty object here.
    Fields fields(value.toObject(), QCoreApplication::translate("Messages", "scene %1").arg(number),
                  error);
    if (!value.isObject())
        return fields.fail(QCoreApplication::translate(
            "Messages", "a scene must be an object with a text and an effect"));
    QString effect;
    // Version 1 files are refused from, to and days by only().
    QStringList names{"text", "effect", "scans", "off", "repeat"};
    if (version > 1)
        names << QStringList{"from", "to", "days"};
    if (!fields.only(names) || !fields.text(QStringLiteral("text"), &scene->text) ||
        !fields.text(QStringLiteral("effect"), &effect))
        return false;
    QString wrong;
    // Version 1 texts go through escapedText so their braces stay plain. Later texts must pass
    // textPieces, whose complaint becomes the error.
    if (version == 1)
        scene->text = escapedText(scene->text);
    else if (textPieces(scene->text, &wrong); !wrong.isEmpty())
        return fields.fail(wrong);
    const qsizetype index = effectNames().indexOf(effect);
    if (index < 0)
        return fields.fail(
            QCoreApplication::translate("Messages", "there is no effect \"%1\"; the effects are %2")
                .arg(effect, effectNames().join(QStringLiteral(", "))));
    // The effect's position in effectNames() is taken as the Effect value.
    scene->effect = Effect(index);
    // scans and repeat are set to the effect's defaults before their fields are read, so an absent
    // field keeps them; off keeps whatever Scene starts with.
    scene->scans = defaultScans(scene->effect);
    scene->repeat = defaultRepeat(scene->effect);
    return fields.number(QStringLiteral("scans"), 1, kMaxScans, &scene->scans) &&
           fields.number(QStringLiteral("off"), 0, kMaxScans, &scene->off) &&
           fields.number(QStringLiteral("repeat"), 1, kMaxRepeat, &scene->repeat) &&
           fields.span(&scene->from, &scene->to) && fields.days(&scene->days);
}

bool readNight(const QJsonValue &value, Night *night, QString *error)
{
    Fields fields(value.toObject(), QStringLiteral("night"), error);
    if (!value.isObject())
        return fields.fail(QCoreApplication::translate(
            "Messages", "it must be an object with from, to and brightness"));
    if (!fields.only({"from", "to", "brightness"}))
        return false;
    // brightness and from are required here; a missing to is caught by span()'s pairing check.
    if (!value.toObject().contains(QStringLiteral("brightness")) ||
        !value.toObject().contains(QStringLiteral("from")))
        return fields.fail(QCoreApplication::translate(
            "Messages", "it must be an object with from, to and brightness"));
    // Brightness starts at 1, so a read night is never 0, which writeShow takes to mean no night.
    return fields.span(&night->from, &night->to) &&
           fields.number(QStringLiteral("brightness"), 1, Show::kMaxBrightness, &night->brightness);
}

QString timeText(int minutes)
{
    // Zero-padded, so 65 becomes "01:05", the form time() reads back.
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

bool readShow(const QByteArray &json, Show *show, QString *error)
{
    // Bytes that are not UTF-8 are a parse error too, with their place.
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return *error = QCoreApplication::translate("Messages", "not JSON: %1: %2")
                            .arg(place(json, parse.offset), parse.errorString()),
               false;

    // Everything is collected in read, and *show is overwritten only once all checks pass, so a
    // failed read leaves the caller's show as it was.
    Show read;
    Fields fields(document.object(), QString(), error);
    if (!document.isObject())
        return fields.fail(
            QCoreApplication::translate("Messages", "it must hold one object, with its scenes"));
    // The version is read before only() because the allowed names depend on it; absent, it counts
    // as the current version.
    int version = kShowVersion;
    QString face = QStringLiteral("ming");
    if (!fields.number(QStringLiteral("show"), 1, kShowVersion, &version))
        return false;
    QStringList names{"show", "face", "bold", "italic", "brightness", "scenes"};
    if (version > 1)
        names << QStringLiteral("night");
    if (!fields.only(names) || !fields.flag(QStringLiteral("bold"), &read.font.bold) ||
        !fields.flag(QStringLiteral("italic"), &read.font.italic) ||
        !fields.number(QStringLiteral("brightness"), 1, Show::kMaxBrightness, &read.brightness))
        return false;
    // face is optional but text() fails on absent fields, so it is read only when present,
    // otherwise keeping "ming".
    if (document.object().contains(QStringLiteral("face")) &&
        !fields.text(QStringLiteral("face"), &face))
        return false;
    read.font.name = faceNamed(face);
    // An empty name from faceNamed means the face is unknown.
    if (read.font.name.isEmpty())
        return fields.fail(
            QCoreApplication::translate(
                "Messages", "there is no face \"%1\"; the faces are ming, kai, %2 and %3")
                .arg(face, kFaceMing, kFaceKai));
    const QJsonValue night = document.object().value(QStringLiteral("night"));
    if (!night.isUndefined() && !readNight(night, &read.night, error))
        return false;
    // An absent or non-array scenes field reads as an empty array and is reported as having no
    // scenes.
    const QJsonArray scenes = document.object().value(QStringLiteral("scenes")).toArray();
    if (scenes.isEmpty())
        return fields.fail(QCoreApplication::translate("Messages", "it has no scenes"));
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        Scene scene;
        // Scenes are numbered from 1 in messages.
        if (!readScene(scenes[i], int(i + 1), version, &scene, error))
            return false;
        read.scenes.push_back(scene);
    }
    *show = std::move(read);
    return true;
}

QByteArray writeShow(const Show &show)
{
    QJsonArray scenes;
    for (const Scene &scene : show.scenes) {
        QJsonObject object{{"text", scene.text},
                           {"effect", effectNames()[int(scene.effect)]},
                           {"scans", scene.scans},
                           {"repeat", scene.repeat}};
        // off is written only for blink.
        if (scene.effect == Effect::Blink)
            object.insert(QStringLiteral("off"), scene.off);
        // An all-day span (from == to) is left out, and readShow then leaves the scene's from and
        // to as they start.
        if (scene.from != scene.to) {
            object.insert(QStringLiteral("from"), timeText(scene.from));
            object.insert(QStringLiteral("to"), timeText(scene.to));
        }
        // Days are written as the characters of the set bits, in weekdayNames() order.
        if (scene.days != SHOW_EVERY_DAY) {
            QString days;
            for (int day = 0; day < 7; ++day)
                if (scene.days >> day & 1)
                    days += weekdayNames()[day];
            object.insert(QStringLiteral("days"), days);
        }
        scenes.append(object);
    }
    QJsonObject object{{"show", kShowVersion},          {"face", shortFaceName(show.font.name)},
                       {"bold", show.font.bold},        {"italic", show.font.italic},
                       {"brightness", show.brightness}, {"scenes", scenes}};
    // A night of brightness 0 counts as none and is not written.
    if (show.night.brightness)
        object.insert(QStringLiteral("night"), QJsonObject{{"from", timeText(show.night.from)},
                                                           {"to", timeText(show.night.to)},
                                                           {"brightness", show.night.brightness}});
    return QJsonDocument(object).toJson();
}
