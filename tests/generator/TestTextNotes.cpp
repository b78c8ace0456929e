/*
 * Tests textNotes, which checks a title and a scroll text against a GlyphCanvas's face. It reports
 * the title's width in columns, the code points for which no glyph was found, and whether the face
 * itself is absent. Each missing entry pairs a code point with whether another face draws it.
 * sketchWarnings then turns the notes into warnings.
 */
#include "generator/DefaultTexts.h"
#include "generator/TextNotes.h"
#include "common/SignJobs.h"

#include <QTest>

class TestTextNotes : public QObject
{
    Q_OBJECT

private slots:
    void notes_data();
    void notes();
    void missingFace_data();
    void missingFace();
};

void TestTextNotes::notes_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("titleColumns");
    QTest::addColumn<QList<MissingGlyph>>("missing");

    QTest::newRow("default texts")
        << kFaceMing << kDefaultTitle << kDefaultText << 64 << QList<MissingGlyph>();
    QTest::newRow("default texts, 標楷體")
        << kFaceKai << kDefaultTitle << kDefaultText << 64 << QList<MissingGlyph>();
    // Titles measure 32 columns for "Sale", 80 for five CJK characters at 16 each, and 0 when
    // empty.
    QTest::newRow("Latin") << kFaceMing << "Sale"
                           << "Hello, world! 50% off." << 32 << QList<MissingGlyph>();
    QTest::newRow("five-character title") << kFaceMing << "歡迎光臨您"
                                          << "" << 80 << QList<MissingGlyph>();
    // Combining marks, spaces, a tab and zero-width format characters are not reported missing.
    QTest::newRow("spaces, controls, format, combining")
        << kFaceMing << "" << QStringLiteral("e\u0301\u00a0\u3000\t\u200b\u200d") << 0
        << QList<MissingGlyph>();
    // A repeated code point is listed once, in the order it first appears.
    QTest::newRow("Hangul, once each")
        << kFaceMing << ""
        << "국한국" << 0 << QList<MissingGlyph>{{0xAD6D, false}, {0xD55C, false}};
    // TW-Kai, always installed beside it, has what UMing lacks here.
    QTest::newRow("another face draws it")
        << kFaceMing << "" << QStringLiteral("\u2665") << 0 << QList<MissingGlyph>{{0x2665, true}};
    // A character outside the BMP is reported as one code point, not as its two surrogates, and
    // the drawable 'a' before it is not reported at all.
    QTest::newRow("outside the BMP") << kFaceKai << "" << QStringLiteral("a\U0001D11E") << 0
                                     << QList<MissingGlyph>{{0x1D11E, false}};
}

void TestTextNotes::notes()
{
    QFETCH(QString, face);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, titleColumns);
    QFETCH(QList<MissingGlyph>, missing);

    GlyphCanvas canvas;
    canvas.setFontName(face);
    const TextNotes notes = textNotes(title, text, canvas);
    QCOMPARE(notes.titleColumns, titleColumns);
    QCOMPARE(notes.missing, missing);
}

void TestTextNotes::missingFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("missing");

    // A face that another installed face substitutes for is not counted as missing, while an
    // unknown name is.
    QTest::newRow("新細明體, UMing standing in") << kFaceMing << false;
    QTest::newRow("標楷體, TW-Kai standing in") << kFaceKai << false;
    QTest::newRow("nothing stands in") << QStringLiteral("No Such Face") << true;
}

void TestTextNotes::missingFace()
{
    QFETCH(QString, face);
    QFETCH(bool, missing);

    GlyphCanvas canvas;
    canvas.setFontName(face);
    const TextNotes notes = textNotes(QStringLiteral("Sale"), QStringLiteral("50% off"), canvas);
    QCOMPARE(notes.noFace, missing);
    // Some font draws Latin all the same: the one warning names the face.
    const QStringList warnings = sketchWarnings(SketchData(), notes, face, true);
    QCOMPARE(warnings.size(), int(missing));
    QVERIFY(!missing || warnings.first().contains(face));
}

QTEST_MAIN(TestTextNotes)
#include "TestTextNotes.moc"
