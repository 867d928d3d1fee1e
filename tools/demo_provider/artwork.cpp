/*
 * Paints a subject's pictures and returns them encoded. Poster, backdrop and still are the same
 * scene and seed in three sizes; the poster adds the name over a dark fade, and the logo has no
 * scenery but an emblem beside the name. Lettering, emblem and colour are picked from the seed by
 * remainder, so they stay the same for a subject. Each call works on its own image and shares only
 * constants.
 */
#include "artwork.h"

#include "scenery.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace vesko::demo {
namespace {

struct Lettering {
    QFont::Weight weight;
    QFont::Capitalization capitalization;
    double spacing_percent;
    bool italic;
};

// The order matters: posters choose among all five, while logos take the first for the initial and
// the third or fourth for the name.
constexpr std::array<Lettering, 5> LETTERINGS{{
    {QFont::Black, QFont::AllUppercase, 98, false},
    {QFont::Light, QFont::AllUppercase, 116, false},
    {QFont::ExtraBold, QFont::MixedCase, 96, false},
    {QFont::Black, QFont::AllUppercase, 97, true},
    {QFont::DemiBold, QFont::AllUppercase, 108, false},
}};

std::string encoded(const QImage& image, const char* format)
{
    // `save` opens the buffer itself. The 90 sets the quality of a JPEG; a PNG loses no detail by
    // it.
    QBuffer buffer;
    image.save(&buffer, format, 90);
    return buffer.data().toStdString();
}

QFont font_of(const Lettering& lettering, int size)
{
    QFont font(QStringList{"Inter Display", "Inter"});
    font.setWeight(lettering.weight);
    font.setCapitalization(lettering.capitalization);
    font.setLetterSpacing(QFont::PercentageSpacing, lettering.spacing_percent);
    font.setItalic(lettering.italic);
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

/// In the largest size, up to `size`, at which the text fits the box.
void draw_fitted(QPainter& painter, const QRect& box, Qt::Alignment alignment, const std::string& text,
                 const Lettering& lettering, int size)
{
    const QString words = QString::fromStdString(text);
    const int flags = static_cast<int>(alignment) | Qt::TextWordWrap;
    // The font is set before `size` drops, so the painter keeps the size that was measured. From
    // 68 it tries 68, 66 and so on down to 14, and draws at 14 even if the text still doesn't fit.
    do {
        painter.setFont(font_of(lettering, size));
        size -= 2;
    } while (size > 12 && !box.contains(painter.boundingRect(box, flags, words)));
    painter.drawText(box, flags, words);
}

QPainterPath emblem(const QRectF& box, unsigned seed)
{
    QPainterPath shape;
    switch (seed % 3) {
    case 0:
        shape.addEllipse(box);
        break;
    case 1:
        shape.addRoundedRect(box, 34, 34);
        break;
    default:
        // Rotation turns about the origin, so the square is centred there first and moved back
        // after. A box of 136 shrinks to 120, and its rounded corners then reach about 74 from the
        // centre, a little outside the box.
        shape.addRoundedRect(box.translated(-box.center()).adjusted(8, 8, -8, -8), 26, 26);
        shape = QTransform().rotate(45).map(shape).translated(box.center());
    }
    return shape;
}

} // namespace

std::string poster_jpeg(const Subject& subject)
{
    QImage image = paint_scenery({500, 750}, subject.scene, subject.seed);
    QPainter painter(&image);
    // Above y 440 the gradient stays transparent, so filling the whole image darkens only the part
    // behind the name.
    QLinearGradient shade(0, 440, 0, 750);
    shade.setStops({{0, Qt::transparent}, {1, QColor(0, 0, 0, 190)}});
    painter.fillRect(image.rect(), shade);
    painter.setPen(Qt::white);
    draw_fitted(painter, {36, 520, 428, 168}, Qt::AlignHCenter | Qt::AlignBottom, subject.name,
                LETTERINGS[subject.seed % LETTERINGS.size()], 68);
    return encoded(image, "JPEG");
}

std::string backdrop_jpeg(const Subject& subject)
{
    return encoded(paint_scenery({1920, 1080}, subject.scene, subject.seed), "JPEG");
}

std::string still_jpeg(const Subject& subject)
{
    return encoded(paint_scenery({640, 360}, subject.scene, subject.seed), "JPEG");
}

std::string logo_png(const Subject& subject)
{
    QImage image(480, 240, QImage::Format_ARGB32_Premultiplied);
    // A new `QImage` holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect box(24, 52, 136, 136);
    // Seed 1001 gives 47047 % 360 = 247, and 282 for the other end. The second remainder keeps the
    // hue below 360.
    const int hue = static_cast<int>(subject.seed * 47 % 360);
    QLinearGradient color(box.topLeft(), box.bottomRight());
    color.setStops({{0, QColor::fromHsv(hue, 190, 245)}, {1, QColor::fromHsv((hue + 35) % 360, 235, 175)}});
    painter.fillPath(emblem(box, subject.seed), color);

    painter.setPen(Qt::white);
    painter.setFont(font_of(LETTERINGS[0], 80));
    // The first letter of the last word: `L` for "Noite Longa".
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(subject.name).section(' ', -1).left(1));
    draw_fitted(painter, {188, 40, 280, 160}, Qt::AlignLeft | Qt::AlignVCenter, subject.name,
                LETTERINGS[2 + subject.seed % 2], 60);
    return encoded(image, "PNG");
}

} // namespace vesko::demo
