/*
 * Checks the PNGs embedded in TavikImages against one table of expected sizes and formats. A
 * parameterized test runs over every table entry. It reads the raw PNG header fields, then decodes
 * the bytes with JUCE's ImageCache and compares the result with the same table. A second test
 * looks up the two lamp entries in that table and checks pixel alpha at their corners and centre.
 */
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "TavikImages.h"

namespace
{
// Each embedded PNG as the editor decodes it: the pixel size it is drawn or
// scaled from, and its PNG colour type (3 palette, 6 RGBA).
struct EmbeddedImage
{
    const char* name;
    const char* data;
    int size;
    int width, height;
    int colourType;
};

// Adding an image means adding a row here with its true pixel size and colour type. Every row then
// runs through the parameterized test below.
const EmbeddedImage embeddedImages[] = {
    { "backgroundPanel", TavikImages::backgroundPanel_png, TavikImages::backgroundPanel_pngSize, 1024, 530, 3 },
    { "titleBanner",     TavikImages::titleBanner_png,     TavikImages::titleBanner_pngSize,     320,  41,  6 },
    { "boardPhoto",      TavikImages::boardPhoto_png,      TavikImages::boardPhoto_pngSize,      159,  125, 6 },
    { "ledOff",          TavikImages::ledOff_png,          TavikImages::ledOff_pngSize,          40,   40,  6 },
    { "ledOn",           TavikImages::ledOn_png,           TavikImages::ledOn_pngSize,           40,   40,  6 },
    { "switchUp",        TavikImages::switchUp_png,        TavikImages::switchUp_pngSize,        70,   105, 6 },
    { "switchDown",      TavikImages::switchDown_png,      TavikImages::switchDown_pngSize,      70,   105, 6 },
    { "initPill",        TavikImages::initPill_png,        TavikImages::initPill_pngSize,        138,  48,  6 },
    { "resetPill",       TavikImages::resetPill_png,       TavikImages::resetPill_pngSize,       138,  48,  6 },
};

class EmbeddedImages : public ::testing::TestWithParam<EmbeddedImage> {};

TEST_P (EmbeddedImages, HeaderMatchesAndDecodesToItsSize)
{
    const auto& c = GetParam();
    // A PNG is 8 signature bytes, a 4-byte chunk length, "IHDR" and 13 bytes of header data, so 29
    // bytes reach the end of IHDR. This guards the reads up to offset 25.
    ASSERT_GT (c.size, 29);
    const auto* bytes = reinterpret_cast<const juce::uint8*> (c.data);

    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    ASSERT_EQ (std::memcmp (bytes, signature, sizeof (signature)), 0);
    // The IHDR type follows the 8-byte signature and 4-byte length, so it starts at 8 + 4 = 12.
    ASSERT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
    // PNG stores width and height as big-endian 32-bit values at offsets 16 and 20.
    EXPECT_EQ ((int) juce::ByteOrder::bigEndianInt (bytes + 16), c.width);
    EXPECT_EQ ((int) juce::ByteOrder::bigEndianInt (bytes + 20), c.height);
    EXPECT_EQ ((int) bytes[24], 8) << "bit depth";
    EXPECT_EQ ((int) bytes[25], c.colourType) << "colour type";

    auto image = juce::ImageCache::getFromMemory (c.data, c.size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), c.width);
    EXPECT_EQ (image.getHeight(), c.height);
}

// Each instance is named after its entry, so a failure reads as
// Images/EmbeddedImages.HeaderMatchesAndDecodesToItsSize/ledOn.
INSTANTIATE_TEST_SUITE_P (Images, EmbeddedImages, ::testing::ValuesIn (embeddedImages),
                          [] (const auto& info) { return std::string (info.param.name); });

// The lights sit on the panel as round lamps: their corners must be clear so
// the khaki shows through, while the lamp itself is solid.
TEST (LightImages, RoundLampIsOpaqueAndItsCornersTransparent)
{
    for (const auto* name : { "ledOff", "ledOn" })
    {
        SCOPED_TRACE (name);
        const auto& c = *std::find_if (std::begin (embeddedImages), std::end (embeddedImages),
                                       [name] (const auto& e) { return juce::String (e.name) == name; });
        auto image = juce::ImageCache::getFromMemory (c.data, c.size);
        ASSERT_TRUE (image.isValid());

        // The corners (0 and 39) and the centre (20, 20) assume the 40 by 40 size given in the
        // table.
        for (auto corner : { juce::Point<int> (0, 0), { 39, 0 }, { 0, 39 }, { 39, 39 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

        EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 255);
    }
}
} // namespace
