// Show files: the example reads as written, defaults fill what is left out, and
// every bad file is refused with the place named.

#include "output/ShowFile.h"

#include <QTest>

// Registers Show with Qt's meta-type system so that readsBackWhatItWrites_data can use it as a
// column type and readsBackWhatItWrites can fetch it with QFETCH.
Q_DECLARE_METATYPE(Show)

class TestShowFile : public QObject
{
    Q_OBJECT

private slots:
    void readsExample();
    void readsTimes();
    void refused_data();
    void refused();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
};

void TestShowFile::readsExample()
{
    Show show;
    QString error;
    // Only the first scene leaves out scans and repeat, so the two expected scenes below show
    // which values the reader fills in and which it keeps as written.
    QVERIFY(readShow(R"({"show": 1, "face": "kai", "bold": true, "brightness": 3, "scenes": [
        {"text": "歡迎光臨", "effect": "blink"},
        {"text": "今日全面八折", "effect": "run-left", "scans": 4, "repeat": 2}]})",
                     &show, &error));
    Show expected;
    // The face and bold come from the file. The size 12 and the false italic flag are filled in by
    // the reader.
    expected.font = {kFaceKai, 12, true, false};
    expected.brightness = 3;
    // The first scene gets 101 and 3 where the second keeps its written 4 and 2. The 51 between
    // them is named by neither scene and is the same in both.
    expected.scenes = {{QStringLiteral("歡迎光臨"), Effect::Blink, 101, 51, 3},
                       {QStringLiteral("今日全面八折"), Effect::RunLeft, 4, 51, 2}};
    // Show is compared whole, so a field the reader skipped or misread fails this one check.
    QCOMPARE(show, expected);
}

// Version 2 adds fields, a timetable and night; version 1 braces stay plain.
void TestShowFile::readsTimes()
{
    Show show;
    QString error;
    // In version 2 text, "{{" stands for a plain brace, so "{{a}" is not a field and the text is
    // kept exactly as typed.
    QVERIFY2(readShow(R"({"show": 2, "night": {"from": "18:00", "to": "07:00", "brightness": 2},
        "scenes": [{"text": "{時:分} {{a}", "effect": "pages", "from": "22:00", "to": "06:30",
                    "days": "日一"}]})",
                      &show, &error),
             qPrintable(error));
    // Times are held as minutes after midnight, so "18:00" reads as 1080 and "07:00" as 420. This
    // night runs across midnight.
    QCOMPARE(show.night, (Night{18 * 60, 7 * 60, 2}));
    const Scene &scene = show.scenes[0];
    QCOMPARE(scene.text, QStringLiteral("{時:分} {{a}"));
    QCOMPARE(scene.from, 22 * 60);
    QCOMPARE(scene.to, 6 * 60 + 30);
    // 0x41 has two bits set, one for each of the two days named in "days".
    QCOMPARE(scene.days, 0x41);
    // In version 1 a brace has no meaning, so the reader doubles it. The stored text is then what
    // a version 2 show would need to print "{時:分}" literally.
    QVERIFY(readShow(R"({"show": 1, "scenes": [{"text": "{時:分}", "effect": "pages"}]})", &show,
                     &error));
    QCOMPARE(show.scenes[0].text, QStringLiteral("{{時:分}"));
}

void TestShowFile::refused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("not JSON") << QByteArray("{\"show\": 1,\n \"scenes\": [}")
                              << "not JSON: line 2, column 14";
    // A lone 0xFF byte never occurs in UTF-8, so the text fails as JSON. Only the start of the
    // message is fixed because refused compares a prefix.
    QTest::newRow("not UTF-8") << QByteArray(
                                      "{\"scenes\": [{\"text\": \"\xff\", \"effect\": \"blink\"}]}")
                               << "not JSON: line 1, column";
    QTest::newRow("no scenes") << QByteArray(R"({"show": 1, "scenes": []})") << "it has no scenes";
    // Scenes are counted from 1 in messages, so the second scene is named scene 2, and the message
    // lists every effect name.
    QTest::newRow("unknown effect")
        << QByteArray(
               R"({"scenes": [{"text": "a", "effect": "blink"}, {"text": "b", "effect": "zoom"}]})")
        << "scene 2: there is no effect \"zoom\"; the effects are blink, scroll-up, scroll-down, "
           "run-left, run-right, pages";
    // A brightness of 9 lies past 8. In refused this row also shows that a failed read does not
    // leave the 9 in the show.
    QTest::newRow("out of range")
        << QByteArray(R"({"brightness": 9, "scenes": [{"text": "a", "effect": "pages"}]})")
        << "brightness must be a whole number from 1 to 8";
    QTest::newRow("scene without text")
        << QByteArray(R"({"scenes": [{"effect": "pages"}]})") << "scene 1: text must be a text";
    // A bare {時} is refused in version 2, while {時:分} is accepted in readsTimes.
    QTest::newRow("no such field")
        << QByteArray(R"({"show": 2, "scenes": [{"text": "{時}", "effect": "pages"}]})")
        << "scene 1: {時} is no field";
    // 2027-02-30 is well formed but is no calendar day, so the check goes beyond the date's
    // format.
    QTest::newRow("no such date")
        << QByteArray(
               R"({"show": 2, "scenes": [{"text": "{倒數 2027-02-30}", "effect": "pages"}]})")
        << "scene 1: {倒數 2027-02-30}: there is no date 2027-02-30";
    QTest::newRow("a span that never begins")
        << QByteArray(
               R"({"scenes": [{"text": "a", "effect": "pages", "from": "08:00", "to": "08:00"}]})")
        << "scene 1: from and to are the same time";
    QTest::newRow("no day") << QByteArray(
                                   R"({"scenes": [{"text": "a", "effect": "pages", "days": ""}]})")
                            << "scene 1: days names no day";
    // from and to belong to version 2, so a version 1 show refuses them as unknown fields.
    QTest::newRow("times in version 1")
        << QByteArray(R"({"show": 1, "scenes": [{"text": "a", "effect": "pages", "from": "08:00",
                         "to": "09:00"}]})")
        << "scene 1: there is no field \"from\"";
    QTest::newRow("unknown face")
        << QByteArray(R"({"face": "arial", "scenes": [{"text": "a", "effect": "pages"}]})")
        << "there is no face \"arial\"";
    QTest::newRow("unknown field")
        << QByteArray(R"({"speed": 2, "scenes": [{"text": "a", "effect": "pages"}]})")
        << "there is no field \"speed\"";
    // Only versions 1 and 2 are read, so 3 is refused with the range in the message.
    QTest::newRow("later version")
        << QByteArray(R"({"show": 3, "scenes": [{"text": "a", "effect": "pages"}]})")
        << "show must be a whole number from 1 to 2";
    // The window's text box would cut it at the first edit.
    QTest::newRow("text past a text box")
        << QByteArray(R"({"scenes": [{"text": "a", "effect": "pages"}, {"text": ")" +
                      QByteArray(kTextLimit + 1, 'a') + R"(", "effect": "pages"}]})")
        << "scene 2: text is longer than the 32767 characters a text box takes; shorten it";
}

void TestShowFile::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    Show show;
    // The value 5 appears in no row, so the last check catches a reader that wrote into show
    // before refusing.
    show.brightness = 5;
    QString said;
    QVERIFY(!readShow(json, &show, &said));
    // Only the start of the message is compared, so text after it, such as the column in the UTF-8
    // row, may vary.
    QVERIFY2(said.startsWith(error), qPrintable(said));
    QCOMPARE(show.brightness, 5);
}

void TestShowFile::readsBackWhatItWrites_data()
{
    QTest::addColumn<Show>("show");
    Show ming;
    // The quote and backslash must be escaped by writeShow, and the empty text checks that a blank
    // scene survives. 7, 0, 255 and 65535 are the limits this row names.
    ming.scenes = {{QStringLiteral("歡迎\"光臨\\"), Effect::Blink, 7, 0, 255},
                   {QString(), Effect::Pages, 65535, 51, 1}};
    QTest::newRow("ming, quotes, a blank scene, the limits") << ming;
    Show kai;
    kai.font = {kFaceKai, 12, true, true};
    kai.brightness = 1;
    // Effect(effect) takes each index of effectNames as an effect, so every effect is written and
    // read once. The texts differ in length.
    for (int effect = 0; effect < int(effectNames().size()); ++effect)
        kai.scenes.push_back({QString(effect + 1, u'跑'), Effect(effect), effect + 1, 51, 2});
    QTest::newRow("kai bold italic, every effect") << kai;
    Show longest;
    // Exactly kTextLimit characters must be accepted, while one more is refused in refused_data.
    longest.scenes = {{QString(kTextLimit, u'跑'), Effect::RunLeft, 1, 51, 1}};
    QTest::newRow("the longest text a text box takes") << longest;
    Show timed;
    // Night runs from 1320 (22:00) to 360 (06:00), across midnight. The scene runs from 480 to
    // 1050, that is 08:00 to 17:30, with five day bits set in 0x1F.
    timed.night = {22 * 60, 6 * 60, 1};
    timed.scenes = {
        {QStringLiteral("{倒數 2027-01-17} {{"), Effect::Pages, 154, 51, 1, 480, 1050, 0x1F}};
    QTest::newRow("fields, a timetable and night") << timed;
}

void TestShowFile::readsBackWhatItWrites()
{
    QFETCH(Show, show);
    Show read;
    QString error;
    // writeShow's output goes straight back into readShow, so any field the two handle differently
    // makes read unequal to show.
    QVERIFY2(readShow(writeShow(show), &read, &error), qPrintable(error));
    QCOMPARE(read, show);
}

QTEST_MAIN(TestShowFile)
#include "TestShowFile.moc"
