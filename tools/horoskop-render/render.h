// SPDX-License-Identifier: GPL-3.0-or-later
// One chart from an order: the run on the calling thread, then the pictures encoded and
// written, which may happen on any thread.
#pragma once

#include "chart/horoszeichnen.h"
#include "chart/png_encoder.h"
#include "order.h"
#include "output_file.h"

#include <QImage>
#include <functional>
#include <memory>

namespace render {

// A chart drawn and waiting to be written. The outputs are opened before the chart is drawn,
// so that a target that cannot be written stops the run before any work.
struct RenderedChart {
    chart::ChartModel model;
    char separator = '.';  // of the planet lines, from the chart's locale
    QImage bitmap;         // only with a PNG output
    QByteArray svg;
    std::unique_ptr<OutputFile> png;
    std::unique_ptr<OutputFile> svgFile;
};

// What a PNG chart is drawn and encoded in, which a batch keeps from one chart to the next:
// the bitmap's memory and the encoder's.
struct PictureMemory {
    QImage bitmap;
    chart::PngWorkspace png;
};

// Opens the outputs and runs the chart: computes the model for the order's site and draws the
// bitmap (in the memory given, if any) and records the SVG from it, as far as they are asked
// for. Reads no program-wide state. Throws BadInput and ZoneError.
RenderedChart RenderChart(const ChartOrder& order, FifoReader fifo = FifoReader::Wait,
                          PictureMemory* memory = nullptr);

// Encodes the PNG (in the memory given, if any) and writes both pictures (a device or stream
// directly, a file into its new file), then lets the bitmap and the SVG text go, also when it
// fails; replaces no file. After each picture is written, `written` is called with its output,
// which must be synced before it is put in place; by default each is synced at once. Safe on
// any thread. Throws WriteFailure.
void WriteChart(RenderedChart& chart, PictureMemory* memory = nullptr,
                const std::function<void(OutputFile&)>& written = {});

// Puts the files that WriteChart wrote in place, all or nothing, their folders synced now, or
// later through SyncChartFolders and then SettleChartFiles or PutBackChartFiles. Throws
// WriteFailure.
void ReplaceChartFiles(RenderedChart& chart, FolderSync sync = FolderSync::Now);
void SyncChartFolders(RenderedChart& chart, FoldersSynced& synced);
void SettleChartFiles(RenderedChart& chart);
void PutBackChartFiles(RenderedChart& chart);

}  // namespace render
