// Tool windows and a splash host for tests: plain forms loaded on first use, with the order of loads.
#pragma once

#include <kavrino/shell/skins.h>
#include <kavrino/shell/splash.h>
#include <kavrino/toolkit/form.h>

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace kavrino::shell::testing {

// Each of the ToolCount slots holds a FormInstance whose factory builds a borderless 650 x 453
// form only when the slot is first asked for, appending the slot's index to loads at that moment.
class FakeToolWindows : public ToolWindows {
public:
    FakeToolWindows() {
        for (int k = 0; k < ToolCount; ++k) {
            // The factory captures this, so the fake must stay where it is while instances live; k
            // is captured by value so each slot records its own index.
            instances[static_cast<std::size_t>(k)] = std::make_unique<toolkit::FormInstance<toolkit::Form>>([this, k] {
                loads.push_back(k);
                auto form = std::make_unique<toolkit::Form>();
                form->setBorderless(true);
                form->setInnerSize(650, 453);
                return form;
            });
        }
    }
    // Goes through get(), which builds the form on first use; std::array::at throws
    // std::out_of_range for an index outside 0..ToolCount-1.
    toolkit::Form& toolWindow(int toolIndex) override {
        return instances.at(static_cast<std::size_t>(toolIndex))->get();
    }
    // Lets tests look at a slot without going through toolWindow; the tests compare its result
    // against nullptr.
    toolkit::Form* loaded(int toolIndex) const { return instances.at(static_cast<std::size_t>(toolIndex))->loaded(); }

    std::array<std::unique_ptr<toolkit::FormInstance<toolkit::Form>>, ToolCount> instances;
    std::vector<int> loads;
};

class FakeSplashHost : public SplashHost {
public:
    explicit FakeSplashHost(FakeToolWindows& windows) : windows_(windows) {}
    // Records the event, then shows tool window 0 through toolWindow, which builds it if no skin
    // has loaded it yet.
    void showFormUtama() override {
        events << QStringLiteral("show FormUtama");
        windows_.toolWindow(0).show();
    }
    void unloadSplash() override { events << QStringLiteral("unload Splash"); }

    QStringList events;

private:
    FakeToolWindows& windows_;
};

} // namespace kavrino::shell::testing
