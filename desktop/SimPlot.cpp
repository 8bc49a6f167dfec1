/*
 * Draws the results of a simulator run as a two-panel chart and saves it as a PNG. DrawSimPlot
 * sets up an offscreen canvas, maps levels to x positions shared by both panels, and draws through
 * Painter, which wraps the renderer and one font. The upper panel shows wall and attempts on
 * linear scales, the lower one coins on a logarithmic scale. Later shapes cover earlier ones, so
 * each panel's grid is drawn first.
 */
#include "desktop/SimPlot.h"

#include "desktop/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "desktop/FontCatalog.h"
#include "desktop/Renderer.h"
#include "desktop/Simulator.h"

namespace desktop {

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
// Left and right margins in pixels; the left one has room for the scale labels.
constexpr int kLeft = 90;
constexpr int kRight = 30;

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour kInk{40, 40, 48};
constexpr Colour kGrid{215, 215, 222};
constexpr Colour kWall{40, 140, 70};
constexpr Colour kAttempt{235, 140, 40};
constexpr Colour kOver{210, 40, 40};
constexpr Colour kBoss{120, 80, 200};
constexpr Colour kEarned{30, 110, 200};
constexpr Colour kSpent{200, 60, 120};

class Painter {
public:
    explicit Painter(OffscreenCanvas& canvas) : r_(canvas.renderer()) {
        // Only a Painter that started SDL_ttf itself shuts it down again, so a caller already
        // using fonts keeps them.
        if (TTF_WasInit() == 0 && TTF_Init() == 0)
            ownsTtf_ = true;
        font_ = TTF_OpenFont(
            FontCatalog::PathFor(FontCatalog::Family::Sans, FontCatalog::Style::Regular).c_str(), 15);
    }
    // The font has to be closed before TTF_Quit.
    ~Painter() {
        if (font_)
            TTF_CloseFont(font_);
        if (ownsTtf_)
            TTF_Quit();
    }
    // Inside the class this method hides the type of the same name, which is why the parameters
    // say `struct Colour`.
    void Colour(const struct Colour& c, Uint8 a = 255) { SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, a); }
    void Line(float x0, float y0, float x1, float y1, const struct Colour& c, int thick = 1) {
        Colour(c);
        // Thickness is made by repeating the line one pixel lower each time.
        for (int t = 0; t < thick; ++t)
            SDL_RenderDrawLineF(r_, x0, y0 + t, x1, y1 + t);
    }
    void Rect(float x, float y, float w, float h, const struct Colour& c) {
        Colour(c);
        SDL_FRect rect{x, y, w, h};
        SDL_RenderFillRectF(r_, &rect);
    }
    // Text with its top-left corner at (x, y); right-aligned at x when right is set.
    void Text(const std::string& text, int x, int y, const struct Colour& c, bool right = false) {
        // Without a font the chart is still drawn, just without its labels.
        if (!font_ || text.empty())
            return;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!s)
            return;
        if (SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s)) {
            // The width is known only once the text is rendered, so right alignment is worked out
            // here.
            SDL_Rect dst{right ? x - s->w : x, y, s->w, s->h};
            SDL_RenderCopy(r_, t, nullptr, &dst);
            SDL_DestroyTexture(t);
        }
        SDL_FreeSurface(s);
    }

private:
    SDL_Renderer* r_;
    TTF_Font* font_ = nullptr;
    bool ownsTtf_ = false;
};

// Shortens axis labels to whole thousands or millions: 100 stays "100", 10000 becomes "10k" and
// 1e6 becomes "1M".
std::string Short(double v) {
    char buf[32];
    if (v >= 1e6)
        std::snprintf(buf, sizeof buf, "%.0fM", v / 1e6);
    else if (v >= 1e3)
        std::snprintf(buf, sizeof buf, "%.0fk", v / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

} // namespace

// Rows must be in ascending level order, since the range comes from the first and last row and the
// lines join neighbours. Returns false with the reason in error for empty rows, a
// std::runtime_error while drawing, or a failed save.
bool DrawSimPlot(const std::vector<SimLevelRow>& rows, const std::string& title, const std::string& path,
                 std::string& error) {
    if (rows.empty()) {
        error = "no levels to draw";
        return false;
    }
    try {
        OffscreenCanvas canvas(kWidth, kHeight);
        SDL_Renderer* r = canvas.renderer();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 252, 252, 250, 255);
        SDL_RenderClear(r);
        // Declared after the canvas so that it is destroyed first, while the canvas it draws on
        // still exists.
        Painter p(canvas);
        const int first = rows.front().level;
        const int last = rows.back().level;
        const float plotW = kWidth - kLeft - kRight;
        // Each level gets an equal slot, and xOf returns its middle. For levels 1 to 60 the 1280
        // pixels give slots of about 21.3, with level 1 at about x 100.7.
        const float step = plotW / static_cast<float>(last - first + 1);
        auto xOf = [&](int level) { return kLeft + (static_cast<float>(level - first) + 0.5f) * step; };

        p.Text("Castle Defence balance run " + title + ": levels " + std::to_string(first) + "-" +
                   std::to_string(last),
               kLeft, 12, kInk);

        // Top panel: wall left (0..1, line) and attempts (bars, 0..max attempts on the right scale).
        const float top = 50, topH = 430;
        // Starting at 3 keeps the bars in proportion when every level took fewer attempts.
        int maxAttempts = 3;
        for (const SimLevelRow& row : rows)
            maxAttempts = std::max(maxAttempts, row.attempts);
        for (int i = 0; i <= 4; ++i) {
            const float y = top + topH * (1 - i / 4.0f);
            p.Line(kLeft, y, kWidth - kRight, y, kGrid);
            p.Text(std::to_string(i * 25) + "%", kLeft - 8, static_cast<int>(y) - 9, kWall, true);
        }
        for (const SimLevelRow& row : rows) {
            const float x = xOf(row.level);
            // The tallest bar takes 45% of the panel, 193.5 pixels. With a maximum of 6 attempts,
            // a level that took 3 gets 96.75.
            const float h = topH * 0.45f * row.attempts / maxAttempts;
            p.Rect(x - step * 0.35f, top + topH - h, step * 0.7f, h,
                   row.attempts > SimBands::kMaxAttempts || !row.wins ? kOver : kAttempt);
            if (row.boss)
                p.Rect(x - 1, top + topH + 4, 3, 8, kBoss);
        }
        // The limit of three attempts, as a dashed line across the bars.
        const float limitY = top + topH - topH * 0.45f * SimBands::kMaxAttempts / maxAttempts;
        // Six pixels drawn, six left out. The height uses the same scale as the bars, so a bar
        // crosses the line exactly when it is over the limit.
        for (float x = kLeft; x < kWidth - kRight; x += 12)
            p.Line(x, limitY, x + 6, limitY, kOver);
        // Starts at the second row because each segment joins a level to the one before; a single
        // level draws no line.
        for (size_t i = 1; i < rows.size(); ++i)
            p.Line(xOf(rows[i - 1].level), top + topH * (1 - rows[i - 1].wallLeft), xOf(rows[i].level),
                   top + topH * (1 - rows[i].wallLeft), kWall, 2);
        p.Text("wall hit points left after the level", kLeft + 10, static_cast<int>(top) + 4, kWall);
        p.Text("attempts (bars; red: over " + std::to_string(SimBands::kMaxAttempts) +
                   " or lost, dashed: the limit, purple ticks: boss levels)",
               kLeft + 10, static_cast<int>(top) + 22, kAttempt);

        // Bottom panel: coins earned and spent per level, logarithmic.
        const float bottom = 540, bottomH = 300;
        // At least 10, so the scale covers one full decade even if no coins moved.
        double maxCoins = 10;
        for (const SimLevelRow& row : rows)
            maxCoins =
                std::max<double>(maxCoins, static_cast<double>(std::max(row.coinsEarned, row.coinsSpent)));
        // Rounded up to a whole power of ten: a maximum of 25000 gives 5 decades, with 100000 at
        // the top.
        const double decades = std::max(1.0, std::ceil(std::log10(maxCoins)));
        auto yOf = [&](double v) {
            // Zero has no logarithm, so values up to 1 sit on the bottom line. With 5 decades, 100
            // coins lie two fifths of the way up, at y 720.
            const double l = v <= 1 ? 0 : std::log10(v);
            return static_cast<float>(bottom + bottomH * (1 - l / decades));
        };
        for (int d = 0; d <= static_cast<int>(decades); ++d) {
            const float y = yOf(std::pow(10.0, d));
            p.Line(kLeft, y, kWidth - kRight, y, kGrid);
            p.Text(Short(std::pow(10.0, d)), kLeft - 8, static_cast<int>(y) - 9, kInk, true);
        }
        for (size_t i = 1; i < rows.size(); ++i) {
            p.Line(xOf(rows[i - 1].level), yOf(static_cast<double>(rows[i - 1].coinsEarned)),
                   xOf(rows[i].level), yOf(static_cast<double>(rows[i].coinsEarned)), kEarned, 2);
            p.Line(xOf(rows[i - 1].level), yOf(static_cast<double>(rows[i - 1].coinsSpent)),
                   xOf(rows[i].level), yOf(static_cast<double>(rows[i].coinsSpent)), kSpent, 2);
        }
        p.Text("coins earned per level (kills, wins, gold mine)", kLeft + 10, static_cast<int>(bottom) - 26,
               kEarned);
        p.Text("coins spent per level", kLeft + 420, static_cast<int>(bottom) - 26, kSpent);

        // Level axis along the bottom.
        const int tick = last - first >= 60 ? 10 : 5;
        // Labels fall on multiples of tick, and the first level gets one even when it is not a
        // multiple.
        for (int l = first; l <= last; ++l)
            if (l % tick == 0 || l == first) {
                const float x = xOf(l);
                p.Line(x, bottom + bottomH, x, bottom + bottomH + 6, kInk);
                p.Text(std::to_string(l), static_cast<int>(x) - 8, static_cast<int>(bottom + bottomH) + 8,
                       kInk);
            }
        p.Text("level", kWidth / 2, kHeight - 28, kInk);
        SDL_RenderPresent(r);
        return canvas.SavePng(path, error);
    } catch (const std::runtime_error& e) {
        // Also receives the error thrown when an SDL library cannot be loaded on a first call.
        error = e.what();
        return false;
    }
}

} // namespace desktop
