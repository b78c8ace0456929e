#pragma once

#include <QtGlobal>

// The Arduino Mega 2560 as the Arduino AVR core's boards.txt describes it.
namespace ArduinoMega {

// The USB vendor and product ids boards.txt gives the Mega 2560.
struct UsbId
{
    quint16 vendor;
    quint16 product;
};
inline constexpr UsbId kUsbIds[] = {{0x2341, 0x0010}, {0x2341, 0x0042}, {0x2A03, 0x0010},
                                    {0x2A03, 0x0042}, {0x2341, 0x0210}, {0x2341, 0x0242}};
// USB-serial chips common on Mega clones: CH340, FTDI FT232R, CP210x.
inline constexpr UsbId kCloneUsbIds[] = {{0x1A86, 0x7523}, {0x0403, 0x6001}, {0x10C4, 0xEA60}};

} // namespace ArduinoMega
