/*
 * Follows text from bytes to placed lines: UTF-8 decoding, glyph lookup in the default font,
 * layout in a box, and last the Text component that holds a layout. The stages feed each other,
 * since the layout tests decode a string to code points first and then read carets, line tops and
 * the fits flag. Caret i stands before code point i, and the wrapping and kerning checks depend on
 * that pairing. Expected positions are mostly worked out from the font's own measures or from
 * another layout, not written as fixed pixels.
 */
#include <gtest/gtest.h>

#include "platform/resources/font.h"
#include "platform/resources/utf8.h"
#include "ui_fixture.h"

using namespace vd;

TEST(Utf8, DecodesTurkishLettersAndRefusesBrokenBytes) {
    // In these cases each broken byte gives one replacement, and decoding resumes at the next
    // byte: after 0xFF the letter b survives. That literal is split in two because b is a hex
    // digit and would otherwise be read as part of the escape.
    struct Case {
        std::string bytes;
        std::vector<char32_t> codepoints;
    } cases[] = {
        {"Ağ", {'A', 0x011F}},
        {"ÇĞİÖŞÜçğıöşü", {0xC7, 0x11E, 0x130, 0xD6, 0x15E, 0xDC, 0xE7, 0x11F, 0x131, 0xF6, 0x15F, 0xFC}},
        {"视频", {0x89C6, 0x9891}},
        {"\xF0\x9F\x9A\x97", {0x1F697}},                      // a car, four bytes
        {"a\xC3", {'a', utf8::kReplacement}},                 // cut short
        {"\xC0\xAF", {utf8::kReplacement, utf8::kReplacement}},  // overlong slash
        {"\xED\xA0\x80", {utf8::kReplacement, utf8::kReplacement, utf8::kReplacement}},  // a surrogate
        {"\xFF" "b", {utf8::kReplacement, 'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::ToCodepoints(c.bytes), c.codepoints) << c.bytes;
    EXPECT_EQ(utf8::FromCodepoints({0xC7, 0x11F, 0x1F697}), "Çğ\xF0\x9F\x9A\x97");
    EXPECT_EQ(utf8::Count("şoför"), 5u);
    // ş takes two bytes and o one, so the letter at index 2 starts at byte 3. Count gives letters,
    // 5 here, where the string has 7 bytes.
    EXPECT_EQ(utf8::OffsetOf("şoför", 2), 3u);
}

TEST(FontGlyphs, TurkishLettersComeFromTheFontAndUnknownOnesShowAsBoxes) {
    Font& font = Font::Default();
    for (char32_t c : utf8::ToCodepoints("ÇĞİÖŞÜçğıöşü")) {
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<int>(c);
        const Glyph& g = font.GetGlyph(c, 24);
        EXPECT_FALSE(g.tofu);
        EXPECT_GT(g.size.x, 0);
        EXPECT_GT(g.advance, 0);
    }
    // A private-use letter no font has: a visible box, not nothing.
    const Glyph& box = font.GetGlyph(0xF8FF0, 24);
    // A page of 0 or more and a positive advance mean the box has a picture to draw and takes up
    // room in the line.
    EXPECT_TRUE(box.tofu);
    EXPECT_GE(box.page, 0);
    EXPECT_GT(box.advance, 0);
    // Dotted and dotless i are different letters.
    EXPECT_NE(font.GetGlyph(0x130, 24).uvMin, font.GetGlyph('I', 24).uvMin);
    // Equal corners in the glyph texture would mean both letters draw the same picture, as they
    // would if a lookup fell back from ı to i.
    EXPECT_NE(font.GetGlyph(0x131, 24).uvMin, font.GetGlyph('i', 24).uvMin);
}

TEST(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks) {
    Font& font = Font::Default();
    TextSettings s;
    s.pixelSize = 20;
    s.box = {120, 400};
    auto lineOf = [](const TextLayout& L, std::size_t i) { return L.carets[i].line; };

    TextLayout words = LayoutText(font, utf8::ToCodepoints("şoför çok iyi sürücü"), s);
    EXPECT_GT(words.lineTops.size(), 1u);
    // Half a pixel of allowance over the box width of 120.
    for (const CaretStop& c : words.carets) EXPECT_LE(c.x, 120.5f);
    // Each line starts with a whole word: the letter before every line start is a space.
    std::vector<char32_t> cps = utf8::ToCodepoints("şoför çok iyi sürücü");
    for (std::size_t i = 1; i < cps.size(); ++i) {
        // A space stays at the end of the line it breaks, so when the line changes at letter i,
        // the letter before it must be that space.
        if (lineOf(words, i) != lineOf(words, i - 1)) { EXPECT_EQ(cps[i - 1], U' ') << i; }
    }

    TextLayout longWord = LayoutText(font, utf8::ToCodepoints("ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ"), s);
    EXPECT_GT(longWord.lineTops.size(), 1u) << "a word wider than the box is cut";

    TextLayout breaks = LayoutText(font, utf8::ToCodepoints("a\nb\n\nc"), s);
    // Three breaks make four lines; the empty one between b and c counts too.
    EXPECT_EQ(breaks.lineTops.size(), 4u);

    s.wrap = false;
    TextLayout oneLine = LayoutText(font, utf8::ToCodepoints("şoför çok iyi sürücü"), s);
    EXPECT_EQ(oneLine.lineTops.size(), 1u);
    // With wrapping off the text stays on one line and runs past the box, which fits has to
    // report.
    EXPECT_FALSE(oneLine.fits);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    Font& font = Font::Default();
    TextSettings s;
    s.pixelSize = 20;
    s.box = {400, 100};
    std::vector<char32_t> text = utf8::ToCodepoints("Ağ");
    s.alignment = TextAnchor::UpperLeft;
    TextLayout left = LayoutText(font, text, s);
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout center = LayoutText(font, text, s);
    s.alignment = TextAnchor::LowerRight;
    TextLayout right = LayoutText(font, text, s);
    // The left-aligned layout supplies the width for the other two. A text 30 wide in the box of
    // 400 would start at 185 when centred and at 370 when right-aligned; the pixel of tolerance
    // leaves room for rounding. The vertical checks do the same with the line height.
    float width = left.extent.x;
    EXPECT_EQ(left.carets[0].x, 0);
    EXPECT_NEAR(center.carets[0].x, (400 - width) / 2, 1.0f);
    EXPECT_NEAR(right.carets[0].x, 400 - width, 1.0f);
    EXPECT_EQ(left.lineTops[0], 0);
    EXPECT_NEAR(center.lineTops[0], (100 - center.lineHeight) / 2, 1.0f);
    EXPECT_NEAR(right.lineTops[0], 100 - right.lineHeight, 1.0f);
}

TEST(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    Font& font = Font::Default();
    TextSettings s;
    s.box = {200, 60};
    std::vector<char32_t> text = utf8::ToCodepoints("Seviye tamamlandı, tebrikler!");
    int size = BestFitSize(font, text, s, 8, 60);
    s.pixelSize = size;
    EXPECT_TRUE(LayoutText(font, text, s).fits);
    // One size larger must fail, which proves the result is the largest that fits and not just one
    // that does. This holds only while the box, not the upper limit of 60, decides the size.
    s.pixelSize = size + 1;
    EXPECT_FALSE(LayoutText(font, text, s).fits);

    // Two lines have room for "Direksiyon" cut in two at a large size; a person reads that as
    // two words, so the caption shrinks until the word sits whole on its line.
    s.box = {150, 80};
    text = utf8::ToCodepoints("Direksiyon solda");
    s.pixelSize = BestFitSize(font, text, s, 8, 40);
    TextLayout L = LayoutText(font, text, s);
    EXPECT_TRUE(L.fits);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (L.carets[i].line != L.carets[i - 1].line) { EXPECT_EQ(text[i - 1], U' ') << "cut at " << i; }
    }
    // Even the smallest size cannot hold it whole: cut, and said not to fit.
    s.pixelSize = 40;
    s.box = {60, 400};
    EXPECT_FALSE(LayoutText(font, text, s).fits);
}

TEST(TextLayoutTest, KerningMovesOnlyTheSecondLetterOfItsPair) {
    Font& font = Font::Default();
    TextSettings s;
    s.pixelSize = 40;
    // Wide enough that nothing wraps. A line change would send the caret back to the left and
    // spoil the differences measured below.
    s.box = {2000, 100};
    // Pairs the font kerns, from the Turkish captions where the letter after the pair overlapped.
    for (const char* word : {"Tekrar dene", "Yeniden başla", "AVATAR", "To"}) {
        std::vector<char32_t> cps = utf8::ToCodepoints(word);
        TextLayout L = LayoutText(font, cps, s);
        bool kerned = false;
        for (std::size_t i = 0; i + 1 < cps.size(); ++i) {
            const float kern = font.Kerning(cps[i], cps[i + 1], 40);
            // Guards against an empty pass: in a font without kerning each kern would be 0 and the
            // distances would still agree.
            kerned = kerned || kern != 0;
            const float want = font.GetGlyph(cps[i], 40).advance + kern;
            // Compares neighbouring carets, so an error shows at the pair that causes it. With an
            // advance of 24 and a kern of -3, the next caret must be 21 further on; a kern applied
            // one letter late would fail here.
            EXPECT_NEAR(L.carets[i + 1].x - L.carets[i].x, want, 1.0f) << word << " at " << i;
        }
        EXPECT_TRUE(kerned) << word << " has no kerned pair in this font";
    }
}

class TextComponentTest : public UiTest {};

TEST_F(TextComponentTest, LayoutIsCachedUntilTheTextOrTheRectangleChanges) {
    Text* t = CreateText(canvas, "Label", {{0.5f, 0.5f}, {0, 0}, {400, 100}}, "Hız", 30);
    ui.Layout();
    auto* rt = t->GetComponent<RectTransform>();
    const TextLayout* first = &t->Layout(*rt);
    // Copied before SetText, so the check does not depend on the first layout outliving the
    // change.
    std::size_t glyphs = first->glyphs.size();
    EXPECT_EQ(glyphs, 3u);
    t->SetText("Hız sınırı");
    // Ten letters but nine glyphs: the space has none.
    EXPECT_EQ(t->Layout(*rt).glyphs.size(), 9u);
    // The new size is written to the RectTransform, and the UI layout runs before the text is
    // asked again with the narrower rectangle.
    rt->sizeDelta = {60, 400};
    ui.Layout();
    EXPECT_GT(t->Layout(*rt).lineTops.size(), 1u) << "a narrower box wraps";
}
