// A region layer that records every call with its arguments and passes it on to QtRegions, so that tests can
// check both the sequence of calls and the region that comes out.
#pragma once

#include <kavrino/shell/regions.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QString>

#include <vector>

namespace kavrino::shell::testing {

// One recorded call: its name, its integer arguments, the points of a polygon and what the real
// layer returned. The result is cast into a RegionHandle even when the call returns an int or a
// bool.
struct RegionCall {
    QString name;
    std::vector<int> args;           // handles as ints, in call order
    std::vector<RegionPoint> points; // CreatePolygonRgn only
    RegionHandle result = 0;
};

// Each override calls real first and records afterwards, so every recorded result is the real one.
// SetWindowRgn also notes its window, before the call.
class RecordingRegions : public RegionApi {
public:
    RegionHandle CreateRectRgn(int x1, int y1, int x2, int y2) override {
        const RegionHandle h = real.CreateRectRgn(x1, y1, x2, y2);
        calls.push_back({QStringLiteral("CreateRectRgn"), {x1, y1, x2, y2}, {}, h});
        return h;
    }
    RegionHandle CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) override {
        const RegionHandle r = real.CreateRoundRectRgn(x1, y1, x2, y2, w, h);
        calls.push_back({QStringLiteral("CreateRoundRectRgn"), {x1, y1, x2, y2, w, h}, {}, r});
        return r;
    }
    RegionHandle CreatePolygonRgn(const RegionPoint* points, int count, int fillMode) override {
        const RegionHandle h = real.CreatePolygonRgn(points, count, fillMode);
        // Copies count points from the caller's array, so the record still holds them after that
        // array is gone.
        calls.push_back({QStringLiteral("CreatePolygonRgn"), {count, fillMode}, {points, points + count}, h});
        return h;
    }
    int CombineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2, CombineMode mode) override {
        const int r = real.CombineRgn(dest, src1, src2, mode);
        calls.push_back(
            {QStringLiteral("CombineRgn"),
             {static_cast<int>(dest), static_cast<int>(src1), static_cast<int>(src2), static_cast<int>(mode)},
             {},
             static_cast<RegionHandle>(r)});
        return r;
    }
    bool DeleteObject(RegionHandle region) override {
        const bool r = real.DeleteObject(region);
        // A successful delete is recorded as 1 and a failed one as 0.
        calls.push_back({QStringLiteral("DeleteObject"), {static_cast<int>(region)}, {}, r ? 1u : 0u});
        return r;
    }
    int SetWindowRgn(QWidget* window, RegionHandle region, bool redraw) override {
        windows.push_back(window);
        const int r = real.SetWindowRgn(window, region, redraw);
        calls.push_back({QStringLiteral("SetWindowRgn"),
                         {static_cast<int>(region), redraw ? 1 : 0},
                         {},
                         static_cast<RegionHandle>(r)});
        return r;
    }

    // Counts the recorded calls whose name matches exactly.
    int count(const QString& name) const {
        int n = 0;
        for (const RegionCall& call : calls) {
            n += call.name == name ? 1 : 0;
        }
        return n;
    }

    // shapes is declared before real, which holds it, so it is built first. Tests read real to
    // look at regions and liveCount.
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions real{shapes};
    std::vector<RegionCall> calls;
    std::vector<QWidget*> windows; // SetWindowRgn's windows, in order
};

} // namespace kavrino::shell::testing
