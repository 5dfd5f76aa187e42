// The start-up splash (applies the stored skin, then hands over to the Password Generator) and the exit splash
// (ends the process), both animating rectangle outlines over a still picture of the desktop.
#pragma once

#include <kavrino/shell/skins.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

#include <array>
#include <cstdint>
#include <optional>

namespace kavrino::shell {

// Paints a one-to-one picture of the whole screen, as it is now, into frm as its lasting background. When no
// picture can be had, frm keeps the background it had.
void CaptureScreenToForm(toolkit::Form& frm, toolkit::Desktop& desktop);

inline constexpr int OutlineCount = 11;

// Outline i is 15 + 60 i by 10 + 40 i pixels.
inline constexpr int outlineWidth(int i) {
    return 15 + 60 * i;
}
inline constexpr int outlineHeight(int i) {
    return 10 + 40 * i;
}

// What the start-up splash hands over to when its animation ends.
class SplashHost {
public:
    virtual ~SplashHost() = default;
    // Loads FormUtama if it is not loaded and shows it.
    virtual void showFormUtama() = 0;
    // Unloads the start-up splash.
    virtual void unloadSplash() = 0;
};

class Splash : public toolkit::Form {
    Q_OBJECT
public:
    Splash(const toolkit::Services& services, ToolWindows& windows, SkinRegions& regions, SplashHost& host,
           QWidget* parent = nullptr);

    void formLoad() override;
    void Timer1_Timer();

    // The Skin number as read at start-up (none for a text that names no skin); Random stays Random after the
    // random pick.
    std::optional<tools::SkinNumber> CurrentSkin() const { return currentSkin_; }
    int step() const { return step_; }

    std::array<toolkit::Shape*, OutlineCount> Shape1{};
    // Enabled once the window has been painted on screen.
    toolkit::Timer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    toolkit::Services services_;
    ToolWindows& windows_;
    SkinRegions& regions_;
    SplashHost& host_;
    std::optional<tools::SkinNumber> currentSkin_;
    std::uint8_t step_ = 0;
    bool started_ = false;
};

class Splash2 : public toolkit::Form {
    Q_OBJECT
public:
    explicit Splash2(const toolkit::Services& services, QWidget* parent = nullptr);

    void formLoad() override;
    void Timer1_Timer();

    // 0 upper left, 1 upper right, 2 lower left, 3 lower right: from the second at load, modulo 4.
    int direction() const { return direction_; }
    int step() const { return step_; }

    std::array<toolkit::Shape*, OutlineCount> Shape1{};
    // Enabled once the window has been painted on screen.
    toolkit::Timer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    toolkit::Services services_;
    int step_ = OutlineCount - 1;
    std::uint8_t direction_ = 0;
    bool started_ = false;
};

} // namespace kavrino::shell
