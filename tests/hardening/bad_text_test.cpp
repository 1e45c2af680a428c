// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile text in every field and in the place box: very long texts, control characters,
// right-to-left and combining characters, emoji, lone surrogates. The refresh draws the whole
// chart and the captions show the texts unchanged, on the chart's own host and in the window.
#include "app/tfphase.h"
#include "hardening_host.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <vector>

namespace {

// Pairs a hostile text with a plain ASCII name, so that a failure trace identifies the case
// without printing the text itself.
struct BadText {
    const char* name;
    QString text;
};

std::vector<BadText> BadTexts() {
    return {
        {"10000 digits", QString(10000, u'7')},
        {"10000 letters", QString(10000, u'W')},
        {"10000 emoji", QString::fromUtf8("🎂").repeated(5000)},
        {"control characters",
         QString::fromUtf16(u"1\u0000\u0001\t\n\r\u001b[31m\u007f\u0085\u2028\u2029")},
        {"tabs and objects", QString::fromUtf16(u"\t27\t\uFFFC\t")},
        {"right to left", QString::fromUtf16(u"\u202E1571 \u05E9\u05DC\u05D5\u05DD "
                                             u"\u0645\u0631\u062D\u0628\u0627 \u0661\u0665")},
        {"combining", QString::fromUtf16(u"2\u03017\u0308\u20DD e\u0301\u0327\u0361\u035C")},
        {"emoji", QString::fromUtf8("🎂🏳️‍🌈👨‍👩‍👧‍👦🇩🇪 1️⃣")},
        {"fullwidth and other digits", QString::fromUtf16(u"\uFF11\uFF15\uFF17\uFF11 \u0967")},
        {"zero width and BOM", QString::fromUtf16(u"\uFEFF\u200B1571\u200D\u2060")},
        {"lone surrogates", QString::fromUtf16(u"\xD800"
                                               u"15"
                                               u"\xDC00\xDBFF")},
        {"noncharacters", QString::fromUtf16(u"\uFFFF\uFFFE\uFDD0")},
    };
}

// Draws the host once on a recorder and checks both the returned model and what reached the
// engine. The model's lines must match exactly; the drawn caption characters are compared sorted,
// so they prove completeness but not order.
void ExpectChartWithCaptions(chart::ChartHost& host, const QString& dateLine,
                             const QString& placeLine) {
    RecordingDevice device(host.paintBoxSize());
    const chart::ChartModel model = RecordChart(host, device);
    const RecordingEngine& engine = device.engine();
    EXPECT_EQ(engine.firstOutside(kPixelLimit), nullptr);
    EXPECT_GE(engine.lines, 110U);
    EXPECT_EQ(engine.ellipses, 3U);
    EXPECT_EQ(engine.images, 10U);
    EXPECT_TRUE(model.dateLine == dateLine);
    EXPECT_TRUE(model.placeLine == placeLine);
    EXPECT_TRUE(CharactersOf(engine.textsAtPixelSize(kCaptionPixelSize)) ==
                CharactersOf(placeLine + dateLine));
}

TEST(BadText, InEachFieldAndThePlaceAlone) {
    places::ApplyPlaceRecord(PlaceRecord(QStringLiteral("Weil der Stadt, D")));
    for (const BadText& bad : BadTexts()) {
        SCOPED_TRACE(bad.name);
        // Indexes 0 to 4 are the date and time fields and 5 is the place text, so the 12 texts
        // give 72 combinations.
        for (int field = 0; field <= 5; ++field) {
            SCOPED_TRACE(field);
            // A fresh host on each pass keeps the previous bad text from lingering in another
            // field.
            DefaultChartHost host = GermanHost();
            if (field < 5) {
                host.fields.at(field) = bad.text;
            } else {
                host.place = bad.text;
            }
            ExpectChartWithCaptions(host, DateLineOf(host), host.place);
            // A null image has size 0 x 0, so comparing sizes also catches a bitmap that could not
            // be created.
            EXPECT_EQ(chart::DrawChartBitmap(host).size(), host.size);
        }
    }
}

TEST(BadText, EverywhereAtOnceInTheWindow) {
    Tfphase window;
    window.show();
    for (const BadText& bad : BadTexts()) {
        SCOPED_TRACE(bad.name);
        for (QLineEdit* field : {window.E2, window.E3, window.E4, window.E5, window.E6}) {
            field->setText(bad.text);
        }
        window.CB4->setEditText(bad.text);
        // Compared as a difference, so refreshes from before this point do not matter.
        const int runs = window.horoszeichnenRuns();
        window.PB3P(window.Button1);
        EXPECT_EQ(window.horoszeichnenRuns(), runs + 1);
        // What the fields hold is what the captions must show.
        const QString typed = window.E2->text();
        // E2 stands for all five fields, which were given the same text: "7" yields "7.7.7; 7 Uhr
        // 7".
        const QString dateLine = typed + u'.' + typed + u'.' + typed + QStringLiteral("; ") +
                                 typed + QStringLiteral(" Uhr ") + typed;
        // The window is itself the chart host, so this draws its current contents again, on the
        // recorder.
        ExpectChartWithCaptions(window, dateLine, window.CB4->currentText());
    }
}

}  // namespace
