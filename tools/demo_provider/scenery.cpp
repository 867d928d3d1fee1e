/*
 * Paints a scene back to front onto an image, each step covering part of what came before, so the
 * order of the drawing calls is the depth of the picture. paint_scenery makes the image, looks the
 * scene up by name and runs that one method of a Landscape. The scenes share a palette, a sun
 * position and a random sequence, all set from the seed in the constructor. Since the sequence
 * advances with each draw, adding, removing or reordering draws changes the layout of what is
 * painted afterwards.
 */
#include "scenery.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace vesko::demo {
namespace {

// Colours are written as 0xRRGGBB; the alpha they lack does not matter, since a QColor made from a
// QRgb is opaque.
struct Palette {
    QRgb zenith;
    QRgb sky;
    QRgb horizon;
    QRgb light;
    QRgb ground;
};

constexpr std::array<Palette, 11> PALETTES{{
    {0x1B1140, 0xB0356B, 0xFF9E5E, 0xFFF1C9, 0x120A24},
    {0x03122B, 0x0E4C78, 0x5CC8D7, 0xEFFFFF, 0x020B17},
    {0x3A0D12, 0xC2401C, 0xFFC15A, 0xFFF6D6, 0x1A0608},
    {0x04201F, 0x17695C, 0xC4E39A, 0xFBFFE0, 0x021110},
    {0x0C0A2E, 0x4B2FA0, 0xF08AD0, 0xFFEAF7, 0x07051A},
    {0x14405E, 0x4F9DB0, 0xFFDDA8, 0xFFFBEA, 0x0A1C29},
    {0x0A0A10, 0x4A1220, 0xE5383B, 0xFFD9C7, 0x060407},
    {0x10192B, 0x3C5478, 0xC9D6E6, 0xFFFFFF, 0x080D17},
    {0x27204F, 0x9A5C9E, 0xFFC2A8, 0xFFF7E8, 0x150F2B},
    {0x06222E, 0x1F6F78, 0xF4A259, 0xFFF0CF, 0x041219},
    {0x2B1A05, 0xA8690F, 0xFFE08A, 0xFFFDF0, 0x140B02},
}};

/// Scenes are laid out on a canvas this high, and as wide as the picture's shape makes it.
constexpr double HEIGHT = 1000;
// Where the sky's gradient ends and the sea begins, in canvas units down from the top.
constexpr double HORIZON = 600;

// A share of 0 gives `from`, 1 gives `to`; outside that range a channel could leave 0 to 255. Any
// transparency is dropped, so fade a colour after mixing it, not before.
QColor mix(const QColor& from, const QColor& to, double share)
{
    const auto between = [&](int a, int b) { return static_cast<int>(std::lerp(a, b, share)); };
    return {between(from.red(), to.red()), between(from.green(), to.green()),
            between(from.blue(), to.blue())};
}

// Replaces the opacity rather than multiplying it; the opacity must lie within 0 to 1.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QLinearGradient vertical(double top, double bottom, const QGradientStops& stops)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setStops(stops);
    return gradient;
}

// Holds a painter open on the image, which must outlive it. Create one for each picture and call
// one scene on it.
class Landscape {
public:
    // Seed 14 takes palette 14 % 11 = 3, the fourth. Scaling both axes by the height keeps circles
    // round: a 1920 by 1080 image becomes a canvas about 1778 wide, a 400 by 600 one about 667.
    Landscape(QImage& image, unsigned seed)
        : painter_(&image),
          random_(seed),
          palette_(PALETTES[seed % PALETTES.size()]),
          width_(HEIGHT * image.width() / image.height())
    {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(Qt::NoPen);
        painter_.scale(image.height() / HEIGHT, image.height() / HEIGHT);
        // A wide picture leaves its left side calm, for the captions that go over it.
        sun_.setX(width_ * (width_ > HEIGHT ? any(0.62, 0.78) : any(0.3, 0.7)));
        sun_.setY(any(270, 420));
        sun_radius_ = any(70, 150);
    }

    // From the farthest layer to the nearest, the base drops from 500 to 840 and the relief
    // shrinks from 230 to 110, so near ridges do not hide the far peaks. The last has nearness 1
    // and is plain ground colour.
    void mountains()
    {
        sky();
        for (int layer = 0; layer < 5; ++layer) {
            fill_layer(ridge(500 + layer * 85, 230 - layer * 30, 0.52), 400 + layer * 85, (layer + 1) / 5.0);
        }
        birds();
    }

    void desert()
    {
        sky();
        for (int layer = 0; layer < 5; ++layer) {
            const double base = 560 + layer * 75;
            fill_layer(dune(base), base - 40, (layer + 1) / 5.5);
            // Planted between two dunes: the crest of this one is at 756 at the lowest, so a foot
            // at 800 stands in its sand, and the nearer dunes may still cover the foot.
            if (layer == 2) {
                cactus({sun_.x() + any(-170, 170), 800});
            }
        }
    }

    void forest()
    {
        sky();
        fill_layer(ridge(540, 130, 0.45), 450, 0.15);
        for (int layer = 1; layer <= 4; ++layer) {
            const double base = 560 + layer * 95;
            QPainterPath trees = land_below(base);
            // Starts and ends beyond the edges so that trees are cut off there instead of stopping
            // short. Nearer trees are larger and wider apart: layer 1 scales heights by 1.05,
            // layer 4 by 2.7.
            for (double x = -20; x < width_ + 40; x += any(14, 30) * layer) {
                add_pine(trees, {x, base + 12}, any(55, 105) * (0.5 + layer * 0.55));
            }
            fill_layer(trees, base - 110, 0.2 + layer * 0.2);
        }
        birds();
    }

    void city()
    {
        sky();
        for (int layer = 1; layer <= 4; ++layer) {
            std::vector<QRectF> towers;
            // The rectangle itself lies below the canvas; what matters is the winding fill, which
            // keeps overlapping towers and masts solid.
            QPainterPath skyline = land_below(HEIGHT);
            // The step reads the tower just added by the body, so the body must add one on each
            // pass. A negative gap lets neighbours overlap.
            for (double x = -any(0, 40); x < width_; x = towers.back().right() + any(-4, 10)) {
                const double top = 340 + layer * 105 - any(-60, 130);
                towers.emplace_back(x, top, any(28, 52) + layer * 13, HEIGHT);
                skyline.addRect(towers.back());
                // A mast. For about two towers in three the maximum gives 0 and it stays hidden
                // inside; otherwise it rises by up to 55, and its height of 60 still reaches into
                // the tower.
                skyline.addRect(towers.back().center().x(), top - std::max(0.0, any(-120, 55)), 2.5, 60);
            }
            fill_layer(skyline, 330 + layer * 105, layer / 4.0);
            // Lit after the skyline is filled, or it would paint over them, and before the next
            // layer, whose towers then hide those behind.
            for (const QRectF& tower : towers) {
                windows(tower, layer);
            }
        }
    }

    void sea()
    {
        sky();
        fill_layer(ridge(HORIZON + 5, 110, 0.45), HORIZON - 80, 0.35);
        // Covers the foot of the distant ridge, which leaves a straight shoreline.
        painter_.fillRect(
            QRectF(0, HORIZON, width_, HEIGHT),
            vertical(
                HORIZON, HEIGHT,
                {{0, mix(palette_.horizon, palette_.sky, 0.45)}, {0.3, palette_.sky}, {1, palette_.ground}}));
        // Glints under the sun widen and fade towards the viewer. At y = 800 the depth is 0.5: the
        // reach grows by half, the half height is 2 and the opacity 0.3. The second oval is a
        // faint ripple anywhere across the water.
        for (double y = HORIZON + 3; y < HEIGHT; y += any(4, 11)) {
            const double depth = (y - HORIZON) / (HEIGHT - HORIZON);
            const double reach = sun_radius_ * any(0.25, 1.0) * (1 + depth);
            oval({sun_.x() + any(-45, 45), y}, reach, 1 + 2 * depth,
                 faded(palette_.light, 0.6 * (1 - depth)));
            oval({any(0, width_), y}, any(30, 120), 1 + depth, faded(palette_.horizon, 0.14));
        }
        sailboat({sun_.x() + any(-130, 130), HORIZON + 65});
        birds();
    }

    void space()
    {
        painter_.fillRect(QRectF(0, 0, width_, HEIGHT),
                          vertical(0, HEIGHT, {{0, palette_.ground}, {1, palette_.zenith}}));
        for (int cloud = 0; cloud < 7; ++cloud) {
            glow({any(0, width_), any(100, 800)}, any(250, 520), faded(palette_.sky, 0.4));
        }
        stars(HEIGHT);
        const double radius = sun_radius_ + 70;
        glow(sun_, radius * 1.7, faded(palette_.horizon, 0.6));
        // The planet has to come between the two halves of the ring, so that it hides one and is
        // crossed by the other.
        ring(radius, 0);
        planet(sun_, radius);
        ring(radius, 180);
        planet(sun_ + QPointF(-radius * 1.2, -radius * 1.05), radius / 7);
        fill_layer(ridge(760, 90, 0.55), 700, 0.75);
        fill_layer(ridge(860, 80, 0.55), 800, 1);
    }

private:
    // Takes the next number of the sequence; `low` can come up, while the generator stays below 1.
    double any(double low, double high) { return std::lerp(low, high, random_.generateDouble()); }

    void oval(QPointF center, double half_width, double half_height, const QBrush& brush)
    {
        painter_.setBrush(brush);
        painter_.drawEllipse(center, half_width, half_height);
    }

    // Falls to 30% of the colour's own opacity at 45% of the radius, then to nothing at the rim,
    // so no edge shows. An opacity of 0.85 is 0.255 there.
    void glow(QPointF center, double radius, const QColor& color)
    {
        QRadialGradient gradient(center, radius);
        gradient.setStops({{0, color}, {0.45, faded(color, color.alphaF() * 0.3)}, {1, faded(color, 0)}});
        oval(center, radius, radius, gradient);
    }

    // Fills the whole canvas, which the scenes that use it rely on, as the image starts out
    // uninitialised. Below the horizon the gradient goes on in its last colour.
    void sky()
    {
        painter_.fillRect(
            QRectF(0, 0, width_, HEIGHT),
            vertical(0, HORIZON, {{0, palette_.zenith}, {0.55, palette_.sky}, {1, palette_.horizon}}));
        stars(330);
        glow(sun_, sun_radius_ * 4, faded(palette_.horizon, 0.85));
        oval(sun_, sun_radius_, sun_radius_,
             vertical(sun_.y() - sun_radius_, sun_.y() + sun_radius_,
                      {{0, palette_.light}, {1, mix(palette_.light, palette_.horizon, 0.7)}}));
        // The fractional count rounds up: a width of 1778 gives 16.2 and so 17 streaks of cloud.
        for (double count = width_ / 110; count > 0; --count) {
            oval({any(0, width_), any(200, 500)}, any(90, 240), any(3, 9),
                 faded(palette_.horizon, any(0.12, 0.35)));
        }
    }

    // The number follows the area, about 226 for a width of 1778 down to 330, and the stars fade
    // out towards `down_to`.
    void stars(double down_to)
    {
        for (double count = width_ * down_to / 2600; count > 0; --count) {
            const QPointF star{any(0, width_), any(0, down_to)};
            const double radius = any(0.5, 1.8);
            oval(star, radius, radius, faded(palette_.light, any(0.3, 1) * (1 - star.y() / down_to)));
        }
    }

    /// Haze lightens what is far away, and the foot of every layer.
    void fill_layer(const QPainterPath& shape, double top, double nearness)
    {
        // At nearness 0.2 the haze is 55% of the way from horizon to sky, the layer is 20% ground
        // colour, and its foot goes 48% back to the haze. From 0.65 on, the haze is the plain sky
        // colour.
        const QColor haze = mix(palette_.horizon, palette_.sky, std::min(1.0, 0.35 + nearness));
        const QColor color = mix(haze, palette_.ground, nearness);
        painter_.fillPath(
            shape, vertical(top, top + 300, {{0, color}, {1, mix(color, haze, 0.6 * (1 - nearness))}}));
    }

    // Winding fill keeps shapes added later solid where they overlap; the default rule would punch
    // holes there.
    QPainterPath land_below(double level) const
    {
        QPainterPath land;
        land.setFillRule(Qt::WindingFill);
        land.addRect(0, level, width_, HEIGHT);
        return land;
    }

    // Spreads the levels evenly from the left edge to `span` and closes the shape along the
    // bottom. It divides by the number of levels less one, so it needs at least two.
    QPainterPath land_under(const std::vector<double>& levels, double span) const
    {
        QPainterPath land(QPointF(0, HEIGHT));
        for (std::size_t index = 0; index < levels.size(); ++index) {
            land.lineTo(span * static_cast<double>(index) / static_cast<double>(levels.size() - 1),
                        levels[index]);
        }
        land.lineTo(span, HEIGHT);
        return land;
    }

    /// By midpoint displacement.
    QPainterPath ridge(double base, double relief, double roughness)
    {
        // STEPS must be a multiple of PEAK_STEPS, so that the last level is a peak, and PEAK_STEPS
        // a power of two, so that halving reaches each level between.
        constexpr std::size_t STEPS = 320;
        constexpr std::size_t PEAK_STEPS = 32;
        std::vector<double> levels(STEPS + 1);
        for (std::size_t at = 0; at <= STEPS; at += PEAK_STEPS) {
            levels[at] = base + any(-0.5, 0.5) * relief;
        }
        // The first round sets level 16 from levels 0 and 32, the next sets 8 and 24, and so on
        // down to single steps. A lower roughness shrinks the relief faster and gives smoother
        // slopes.
        for (std::size_t step = PEAK_STEPS / 2; step > 0; step /= 2) {
            relief *= roughness;
            for (std::size_t at = step; at < STEPS; at += 2 * step) {
                levels[at] = (levels[at - step] + levels[at + step]) / 2 + any(-0.3, 0.3) * relief;
            }
        }
        // A narrow picture shows the left part of a ridge 1800 wide instead of squeezing all its
        // peaks together.
        return land_under(levels, std::max(width_, 1800.0));
    }

    // Two waves of different length keep the crest from looking regular; together they stay within
    // 46 of the base.
    QPainterPath dune(double base)
    {
        const double phase = any(0, 6);
        const double length = any(130, 230);
        std::vector<double> levels;
        for (double x = 0; x <= width_; x += 4) {
            levels.push_back(base + 34 * std::sin(x / length + phase) + 12 * std::sin(2.3 * x / length));
        }
        return land_under(levels, width_);
    }

    // Tiers overlap: at a height of 100 the first spans 100 to 74 above the foot and the second
    // starts at 85, while the fifth ends exactly at the foot. The corners run clockwise, as
    // addRect does; the other way round, the winding fill would cancel where a tree meets the
    // land.
    static void add_pine(QPainterPath& trees, QPointF foot, double height)
    {
        for (int tier = 0; tier < 5; ++tier) {
            const double top = foot.y() - height * (1 - tier * 0.15);
            const double reach = height * (0.08 + tier * 0.04);
            const double bottom = top + height * (0.26 + tier * 0.035);
            trees.addPolygon(
                QPolygonF({{foot.x(), top}, {foot.x() + reach, bottom}, {foot.x() - reach, bottom}}));
        }
    }

    // About 22% of the grid is lit, brighter on nearer layers: up to 0.2 opacity on layer 1 and
    // 0.8 on layer 4.
    void windows(const QRectF& tower, int layer)
    {
        const double pitch = 6 + layer * 3;
        for (double y = tower.top() + pitch; y < 780; y += pitch * 1.3) {
            for (double x = tower.left() + pitch / 2; x < tower.right() - pitch; x += pitch) {
                if (any(0, 1) < 0.22) {
                    painter_.fillRect(QRectF(x, y, pitch * 0.45, pitch * 0.6),
                                      faded(palette_.light, any(0.05, 0.2) * layer));
                }
            }
        }
    }

    void stroke(const QPainterPath& path, const QColor& color, double width)
    {
        painter_.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    void birds()
    {
        for (int count = 0; count < 5; ++count) {
            const QPointF body = sun_ + QPointF{any(-200, 200), any(-150, 10)};
            const double wing = any(7, 15);
            QPainterPath bird(body + QPointF(-wing, -wing / 3));
            bird.quadTo(body + QPointF(-wing / 3, -wing / 2), body);
            bird.quadTo(body + QPointF(wing / 3, -wing / 2), body + QPointF(wing, -wing / 2));
            stroke(bird, faded(palette_.ground, 0.75), 2.2);
        }
    }

    // Drawn around its foot at the origin, then moved: a trunk 300 high and two arms, all one
    // thick round-ended line.
    void cactus(QPointF foot)
    {
        QPainterPath shape(QPointF(0, 0));
        shape.lineTo(0, -300);
        shape.moveTo(0, -150);
        shape.cubicTo(-50, -150, -48, -170, -48, -240);
        shape.moveTo(0, -180);
        shape.cubicTo(46, -180, 44, -200, 44, -265);
        stroke(shape.translated(foot), mix(palette_.sky, palette_.ground, 0.85), 22);
    }

    void sailboat(QPointF keel)
    {
        QPainterPath boat;
        // Hull and sails do not overlap, so the default fill rule leaves no holes. The keel is at
        // y = 0.
        boat.addPolygon(QPolygonF({{-72, -18}, {78, -22}, {52, 0}, {-56, 0}}));
        boat.moveTo(0, -200);
        boat.quadTo(-22, -100, -66, -28);
        boat.lineTo(0, -25);
        boat.moveTo(6, -180);
        boat.quadTo(62, -100, 70, -30);
        boat.lineTo(6, -26);
        oval(keel + QPointF(0, 5), 80, 7, faded(palette_.ground, 0.35));
        painter_.fillPath(boat.translated(keel), QColor(palette_.ground));
    }

    void planet(QPointF center, double radius)
    {
        // The light sits up and to the left. The opposite rim is about 1.71 radii from it, so the
        // shading reaches the ground colour just there.
        QRadialGradient shading(center - QPointF(radius, radius) * 0.5, radius * 1.7);
        shading.setStops(
            {{0, palette_.light}, {0.3, palette_.horizon}, {0.65, palette_.sky}, {1, palette_.ground}});
        oval(center, radius, radius, shading);
    }

    /// The half behind the planet starts at 0 degrees, the half in front at 180.
    void ring(double radius, double start)
    {
        painter_.save();
        painter_.translate(sun_);
        painter_.rotate(-18);
        painter_.scale(1, 0.24);
        for (const double reach : {radius * 1.4, radius * 1.56, radius * 1.76}) {
            const QRectF bounds(-reach, -reach, 2 * reach, 2 * reach);
            QPainterPath arc;
            arc.arcMoveTo(bounds, start);
            arc.arcTo(bounds, start, 180);
            painter_.strokePath(arc,
                                QPen(faded(palette_.light, 0.45), radius * 0.12, Qt::SolidLine, Qt::FlatCap));
        }
        painter_.restore();
    }

    QPainter painter_;
    QRandomGenerator random_;
    Palette palette_;
    double width_;
    // Centre of the sun, or of the planet in space; birds, cactus, sailboat and glints are placed
    // around it.
    QPointF sun_;
    double sun_radius_ = 0;
};

} // namespace

// The size must not be empty, since the canvas width is divided by the image height. An unknown
// scene makes `at` throw std::out_of_range.
QImage paint_scenery(QSize size, std::string_view scene, unsigned seed)
{
    static const std::map<std::string_view, void (Landscape::*)()> SCENES{
        {"mountains", &Landscape::mountains}, {"city", &Landscape::city},     {"sea", &Landscape::sea},
        {"forest", &Landscape::forest},       {"desert", &Landscape::desert}, {"space", &Landscape::space},
    };
    QImage image(size, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is returned.
        Landscape landscape(image, seed);
        (landscape.*SCENES.at(scene))();
    }
    return image;
}

} // namespace vesko::demo
