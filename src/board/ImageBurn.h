#pragma once

#include "board/BoardResult.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// Puts a flash image (firmware/show_image.h: whole pages from address 0) on a
// Mega 2560 through its stk500v2 bootloader, writing only the pages that
// changed (PagePlan.h), and reads back every page it wrote. A message that
// goes astray costs a new sign-on and the step again, a few times at most.
//
//   std::atomic<bool> cancel{false};
//   const BoardResult result = burnImage("/dev/ttyACM0", showImage(show), cancel,
//       [](BurnStage stage, int percent) { ... });

// Called on the burning thread; percent is of the stage.
using BurnProgress = std::function<void(BurnStage stage, int percent)>;

// Blocks for as long as the burn takes, never without bound: on a worker thread.
BoardResult burnImage(const QString &port, const QByteArray &image, const std::atomic<bool> &cancel,
                      const BurnProgress &progress = {});
