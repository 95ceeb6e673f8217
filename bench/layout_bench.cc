// A label design surface with 200 text objects: writing and reading its
// layout stream, repainting it at 150 % zoom, one step of dragging 50
// selected objects (the outline shown while the mouse moves, then the move
// applied and painted), and the undo snapshot taken at every change. Each
// should stay well under one 60 Hz frame (16 ms); the snapshot under 1 ms.
//
//   build/bench/layout_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "layout/design_surface.h"
#include "layout/text_objects.h"
#include "platform/scripted_ui.h"

namespace {

using namespace layout;

constexpr int kObjects = 200;

struct Bench {
  QTemporaryDir dir;
  platform::ScriptedUi ui;
  layout::Design design{DesignKind::Report};
  TGLabelPanel surface{design, &ui, dir.filePath("Clipbrd.tmp")};

  Bench() {
    design.setSize({768, 960});  // an 8 x 10 inch report band
    surface.setSnapToGrid(false);
    for (int i = 0; i < kObjects; ++i) {
      std::unique_ptr<TGBaseLabel> o;
      switch (i % 4) {
        case 0:
          o = std::make_unique<TGPLabel>();
          o->setCaption(QStringLiteral("Caption number %1").arg(i));
          break;
        case 1: {
          auto d = std::make_unique<TGPDLabel>();
          d->setDataFieldName("LNAME");
          d->setDataFieldDescript("Last Name");
          o = std::move(d);
          break;
        }
        case 2: {
          auto c = std::make_unique<TGCounterLabel>();
          c->setStartingNumber(1000 + i);
          o = std::move(c);
          break;
        }
        default:
          o = std::make_unique<TGPLabel>();
          o->setDepthShadow(2);
          o->setAngle(i % 8 == 3 ? 90 : 0);
          break;
      }
      surface.PlaceObject(std::move(o), QRect((i % 5) * 150, (i / 5) * 24, 140, 20));
    }
  }
};

Bench& bench() {
  static Bench d;
  return d;
}

void write_stream(benchmark::State& state) {
  Bench& d = bench();
  const auto objects = d.surface.objectPointers();
  for (auto _ : state) benchmark::DoNotOptimize(TGLabelObjectFiler::designBytes(objects, 1.0));
  state.counters["bytes"] = TGLabelObjectFiler::designBytes(objects, 1.0).size();
}

void read_stream(benchmark::State& state) {
  Bench& d = bench();
  const QByteArray bytes = TGLabelObjectFiler::designBytes(d.surface.objectPointers(), 1.0);
  for (auto _ : state) {
    LayoutReader r(bytes);
    ObjectList out;
    if (!TGLabelObjectFiler::readDesignList(r, {}, &out) || out.size() != kObjects)
      state.SkipWithError("read failed");
  }
}

void repaint_150(benchmark::State& state) {
  Bench& d = bench();
  d.surface.SetZoom(1.5f);
  QImage image(d.surface.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    d.surface.render(&image);
  }
  d.surface.SetZoom(1.0f);
}

void drag_50(benchmark::State& state) {
  Bench& d = bench();
  d.surface.clearSelection();
  for (int i = 0; i < 50; ++i) d.surface.select(d.surface.objects()[i].get());
  QImage image(d.surface.size(), QImage::Format_ARGB32_Premultiplied);
  int step = 1;
  for (auto _ : state) {
    // Where the frame would go, then the move applied to all 50.
    const QRect target = d.surface.dragTarget(0, {100, 100}, {100 + step, 100 + step});
    d.surface.applyObjectsRect(target);
    d.surface.render(&image);
    step = -step;
  }
  d.surface.clearSelection();
}

void undo_snapshot(benchmark::State& state) {
  Bench& d = bench();
  for (auto _ : state) benchmark::DoNotOptimize(d.design.snapshot());
}

BENCHMARK(write_stream)->Unit(benchmark::kMillisecond);
BENCHMARK(read_stream)->Unit(benchmark::kMillisecond);
BENCHMARK(repaint_150)->Unit(benchmark::kMillisecond);
BENCHMARK(drag_50)->Unit(benchmark::kMillisecond);
BENCHMARK(undo_snapshot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setScreenPixelsPerInch(96);
  registerTextObjectClasses();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
