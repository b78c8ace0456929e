// Runs a compiled sketch on a simulated ATmega2560 at 16 MHz and prints the
// frames it scans out onto the matrix, equal neighbours merged:
//   board-probe SKETCH.elf FRAMES
//   board-probe --image FLASH.bin FRAMES [--eeprom FILE] [--clock TIME]
//   board-probe --board FLASH_OUT FRAMES [--flash-in FLASH.bin] [--drop to|from COMMAND N]
//                                        [--eeprom FILE [--cut-after N]] [--clock TIME]
// --image runs a raw flash image loaded at address 0, with no bootloader.
// --board is a virtual Arduino Mega 2560: its stk500v2 bootloader listens on
// a pseudo-terminal for an uploader, and the frames are those of the program
// uploaded there; the application flash is then written raw to FLASH_OUT.
// --flash-in fills the application flash first, as a board that already holds
// a program. --drop loses the check byte of the Nth message with COMMAND (hex)
// going to or coming from the bootloader, once, as a noisy line would.
// FRAMES 0 ends the run as soon as the uploaded program starts.
// --eeprom is the EEPROM, read at power-on when FILE exists and written when
// the run ends; --cut-after cuts the power, ending the run early, once the
// program has changed N bytes of it. --clock puts a clock module (a DS1338,
// whose time registers are a DS3231's) on the I2C pins, set to TIME,
// YYYY-MM-DD HH:MM:SS.
// Output, one item a line:
//   pty PATH              (--board only, first) the serial port to upload to
//   period MICROSECONDS lit MICROSECONDS start MICROSECONDS
//                         mean time from one finished frame to the next,
//                         mean time a column stays lit, from its low byte to
//                         the next write of PORTA, and time to the first frame
//   stack BYTES           (ELF only) the deepest the stack reached
//   run COUNT WORD0 ... WORD63   (hexadecimal column words)
//   light FRAME MICROSECONDS     from frame FRAME on (counted from 0), its
//                         first column is lit this long
//   pages COUNT           (--board only) the program-flash messages the
//                         bootloader took
//   clock TIME            (--clock only, last) the module's time at the end
// Exit status 1 when the sketch does not scan frames as expected or, with
// --board, none is uploaded within 60 s.

#include <avr_eeprom.h>
#include <avr_ioport.h>
#include <avr_twi.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_hex.h>
#include <sim_irq.h>
// The part's header, unlike the library's own, declares no C linkage.
extern "C" {
#include <parts/ds1338_virt.h>
}

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kClock = 16000000;
constexpr int kColumns = 64;
// A frame takes under 10 ms; the player's check of a whole flash, under half a second.
constexpr avr_cycle_count_t kFrameTimeout = kClock / 10;
constexpr avr_cycle_count_t kStartTimeout = kClock;
constexpr std::uint8_t kUntouched = 0xA5;
constexpr int kSramStart = 0x200;

// BOOTRST set, 4096-word boot section: where the Mega's bootloader lives.
constexpr avr_flashaddr_t kBootStart = 0x3E000;
constexpr const char *kBootloader =
    "/usr/share/arduino/hardware/arduino/avr/bootloaders/stk500v2/stk500boot_v2_mega2560.hex";
// How often the bootloader's clock is held back to the wall clock: 1 ms.
constexpr avr_cycle_count_t kPaceCycles = kClock / 1000;
constexpr auto kUploadTimeout = std::chrono::seconds(60);
// simavr writes an EEPROM byte at once, where the chip takes 3.4 ms: a power
// cut looks this often to stop between two bytes.
constexpr avr_cycle_count_t kCutCycles = 50;
// An ATmega2560's page erase and page write, together.
constexpr auto kPageWriteTime = std::chrono::microseconds(9000);

using Frame = std::array<std::uint16_t, kColumns>;

struct Run
{
    Frame frame;
    long count;
};

// From frame on, the first column of each is lit for microseconds.
struct Light
{
    long frame;
    long microseconds;
};

// Follows the port writes: PORTC selects a column, then PORTB and PORTA give
// its high and low byte. Later writes until the next PORTC only blank it.
struct Scanner
{
    enum class Expect { Column, High, Low };

    Expect expect = Expect::Column;
    int column = -1;
    int nextColumn = 0;
    std::uint16_t high = 0;
    Frame frame{};
    std::vector<Run> runs;
    std::vector<Light> lights;
    long frames = 0;
    avr_cycle_count_t scanStart = 0;
    avr_cycle_count_t firstFrameEnd = 0;
    avr_cycle_count_t lastFrameEnd = 0;
    avr_cycle_count_t litSince = 0;
    avr_cycle_count_t litCycles = 0;
    long litColumns = 0;
    const char *fault = nullptr;
    avr_t *avr = nullptr;

    void portC(std::uint8_t value)
    {
        if (value != nextColumn) {
            fault = "columns out of order";
            return;
        }
        column = value;
        expect = Expect::High;
    }
    void portB(std::uint8_t value)
    {
        if (expect == Expect::High) {
            high = value;
            expect = Expect::Low;
        }
    }
    void portA(std::uint8_t value)
    {
        if (expect != Expect::Low) {
            // The write that blanks the column ends its lit time.
            if (litSince != 0) {
                litCycles += avr->cycle - litSince;
                ++litColumns;
                const long microseconds = long((avr->cycle - litSince) * 1000000 / kClock);
                if (column == 0 && (lights.empty() || lights.back().microseconds != microseconds))
                    lights.push_back({frames, microseconds});
                litSince = 0;
            }
            return;
        }
        litSince = avr->cycle;
        frame[column] = std::uint16_t(high << 8 | value);
        expect = Expect::Column;
        nextColumn = (column + 1) % kColumns;
        if (column == kColumns - 1)
            finishFrame();
    }
    void finishFrame()
    {
        if (!runs.empty() && runs.back().frame == frame)
            ++runs.back().count;
        else
            runs.push_back({frame, 1});
        if (frames == 0)
            firstFrameEnd = avr->cycle;
        lastFrameEnd = avr->cycle;
        ++frames;
    }
};

template <void (Scanner::*Port)(std::uint8_t)>
void onWrite(avr_irq_t *, std::uint32_t value, void *param)
{
    (static_cast<Scanner *>(param)->*Port)(std::uint8_t(value));
}

void watchPort(avr_t *avr, char port, avr_irq_notify_t notify, Scanner &scanner)
{
    avr_irq_t *irq = avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ(port), IOPORT_IRQ_REG_PORT);
    // Equal values written again are still writes the scan is made of.
    irq->flags &= ~IRQ_FLAG_FILTERED;
    avr_irq_register_notify(irq, notify, &scanner);
}

// Stdout carries the frames; simavr's messages go to stderr, its chatter nowhere.
void logToStderr(avr_t *, int level, const char *format, va_list arguments)
{
    if (level <= LOG_WARNING)
        std::vfprintf(stderr, format, arguments);
}

// The sketch busy-waits; never let the simulator sleep in real time.
void noSleep(avr_t *, avr_cycle_count_t) {}

avr_t *makeMega()
{
    avr_t *avr = avr_make_mcu_by_name("atmega2560");
    if (!avr) {
        std::fprintf(stderr, "no atmega2560 in simavr\n");
        return nullptr;
    }
    avr_init(avr);
    avr->sleep = noSleep;
    // What the player says on its line is no output of the probe's.
    std::uint32_t flags = 0;
    avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~AVR_UART_FLAG_STDIO;
    avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    return avr;
}

// Scans from the current cycle on, until `wanted` frames, a fault, or a power
// cut: idle is called every kPaceCycles, powered every kCutCycles, when given,
// and either may say to stop.
void scanFrames(avr_t *avr, Scanner &scanner, long wanted, const std::function<bool()> &idle,
                const std::function<bool()> &powered)
{
    scanner.avr = avr;
    watchPort(avr, 'C', onWrite<&Scanner::portC>, scanner);
    watchPort(avr, 'B', onWrite<&Scanner::portB>, scanner);
    watchPort(avr, 'A', onWrite<&Scanner::portA>, scanner);

    scanner.scanStart = avr->cycle;
    avr_cycle_count_t lastProgress = avr->cycle;
    long framesSeen = 0;
    avr_cycle_count_t nextIdle = avr->cycle + kPaceCycles;
    avr_cycle_count_t nextCut = avr->cycle + kCutCycles;
    while (scanner.frames < wanted && !scanner.fault) {
        const int state = avr_run(avr);
        if (state == cpu_Done || state == cpu_Crashed) {
            scanner.fault = "the program stopped";
            break;
        }
        if (idle && avr->cycle >= nextIdle) {
            nextIdle += kPaceCycles;
            if (!idle())
                break;
        }
        if (powered && avr->cycle >= nextCut) {
            nextCut += kCutCycles;
            if (!powered())
                break;
        }
        if (scanner.frames != framesSeen) {
            framesSeen = scanner.frames;
            lastProgress = avr->cycle;
        } else if (avr->cycle - lastProgress > (framesSeen ? kFrameTimeout : kStartTimeout)) {
            scanner.fault = framesSeen ? "no frame finished in 100 ms" : "no first frame in 1 s";
        }
    }
}

// Scans wanted frames; false, once who has said why, on a fault.
bool scanned(avr_t *avr, Scanner &scanner, long wanted, const char *who,
             const std::function<bool()> &idle = {}, const std::function<bool()> &powered = {})
{
    scanFrames(avr, scanner, wanted, idle, powered);
    if (scanner.fault)
        std::fprintf(stderr, "%s: %s after %ld frames\n", who, scanner.fault, scanner.frames);
    return !scanner.fault;
}

void printPeriod(const Scanner &scanner)
{
    const double periods = double(scanner.frames - 1);
    std::printf("period %.3f lit %.3f start %.3f\n",
                periods > 0
                    ? double(scanner.lastFrameEnd - scanner.firstFrameEnd) / periods * 1e6 / kClock
                    : 0.0,
                scanner.litColumns > 0
                    ? double(scanner.litCycles) / double(scanner.litColumns) * 1e6 / kClock
                    : 0.0,
                double(scanner.firstFrameEnd - scanner.scanStart) * 1e6 / kClock);
}

void printRuns(const Scanner &scanner)
{
    for (const Run &run : scanner.runs) {
        std::printf("run %ld", run.count);
        for (std::uint16_t word : run.frame)
            std::printf(" %x", word);
        std::printf("\n");
    }
    for (const Light &light : scanner.lights)
        std::printf("light %ld %ld\n", light.frame, light.microseconds);
}

// Bytes below the top of SRAM written since the fill, down to the end of the
// sketch's variables: the deepest the stack went.
int stackDepth(const avr_t *avr, const elf_firmware_t &firmware)
{
    int address = kSramStart + int(firmware.datasize + firmware.bsssize);
    while (address <= avr->ramend && avr->data[address] == kUntouched)
        ++address;
    return avr->ramend + 1 - address;
}

int runElf(const char *path, long wanted)
{
    elf_firmware_t firmware{};
    if (elf_read_firmware(path, &firmware) != 0) {
        std::fprintf(stderr, "%s: cannot read\n", path);
        return 1;
    }
    avr_t *avr = makeMega();
    if (!avr)
        return 1;
    avr_load_firmware(avr, &firmware);
    avr->frequency = kClock;
    std::memset(avr->data + kSramStart, kUntouched, avr->ramend + 1 - kSramStart);

    Scanner scanner;
    if (!scanned(avr, scanner, wanted, path))
        return 1;
    printPeriod(scanner);
    std::printf("stack %d\n", stackDepth(avr, firmware));
    printRuns(scanner);
    return 0;
}

// simavr's parts print their chatter on stdout, which is ours, and its hex
// reader calls the bootloader file's start-address record unsupported.
template <typename Action> void quietly(std::FILE *stream, Action action)
{
    const int fd = fileno(stream);
    std::fflush(stream);
    const int saved = dup(fd);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, fd);
    close(null);
    action();
    std::fflush(stream);
    dup2(saved, fd);
    close(saved);
}

// Follows the bootloader's messages in one direction, as it frames them:
// start, sequence, size, token, body, XOR check.
class Framer
{
public:
    // Takes the next byte; true when it ends a message whose check holds.
    bool take(std::uint8_t byte)
    {
        ++at_;
        switch (state_) {
        case State::Start:
            if (byte == 0x1B) {
                check_ = byte;
                at_ = 0;
                state_ = State::Sequence;
            }
            return false;
        case State::Sequence:
            state_ = State::SizeHigh;
            break;
        case State::SizeHigh:
            size_ = byte << 8;
            state_ = State::SizeLow;
            break;
        case State::SizeLow:
            size_ |= byte;
            got_ = 0;
            state_ = State::Token;
            break;
        case State::Token:
            state_ = byte == 0x0E ? (size_ ? State::Body : State::Check) : State::Start;
            break;
        case State::Body:
            if (got_++ == 0)
                command_ = byte;
            if (got_ == size_)
                state_ = State::Check;
            break;
        case State::Check:
            state_ = State::Start;
            return byte == check_;
        }
        check_ ^= byte;
        return false;
    }
    std::uint8_t command() const { return command_; }
    // Whether the byte last taken was a message's check byte.
    bool atCheck() const { return state_ == State::Start && at_ == 5 + size_; }

private:
    enum class State { Start, Sequence, SizeHigh, SizeLow, Token, Body, Check };

    State state_ = State::Start;
    std::uint8_t check_ = 0;
    std::uint8_t command_ = 0;
    int size_ = 0;
    int got_ = 0;
    int at_ = 0;
};

// Loses, once, the check byte of the nth message with a command going one
// way: as a noisy cable would, --drop to|from COMMAND N.
class Dropper
{
public:
    Dropper() = default;
    Dropper(std::uint8_t command, long nth) : command_(command), nth_(nth) {}

    // Whether the byte is lost; every byte must pass here, in order.
    bool drops(std::uint8_t byte)
    {
        framer_.take(byte);
        return framer_.atCheck() && framer_.command() == command_ && ++seen_ == nth_;
    }

private:
    Framer framer_;
    std::uint8_t command_ = 0;
    long nth_ = 0; // 0: none
    long seen_ = 0;
};

// UART0 on a pseudo-terminal of its own (no fixed link that two probes would
// share), bridged on the simulation's thread: pump() moves the bytes, and
// the UART's XON and XOFF say when it takes more.
class SerialPort
{
public:
    SerialPort(avr_t *avr, Dropper toBoard, Dropper fromBoard)
        : dropTo_(toBoard), dropFrom_(fromBoard)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || !ptsname(master_)) {
            std::perror("pseudo-terminal");
            return;
        }
        path_ = ptsname(master_);
        // Held open, so reads of the master never fail while no uploader has the port.
        slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios raw{};
        if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) {
            std::perror(path_.c_str());
            return;
        }
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);

        std::uint32_t flags = 0;
        avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
        // Otherwise every poll of the status register sleeps, and the
        // bootloader does nothing but poll; and the bytes would go to stdout.
        flags &= ~(AVR_UART_FLAG_POLL_SLEEP | AVR_UART_FLAG_STDIO);
        avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);

        const auto irq = [avr](int which) {
            return avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), which);
        };
        input_ = irq(UART_IRQ_INPUT);
        avr_irq_register_notify(irq(UART_IRQ_OUTPUT), onOutput, this);
        avr_irq_register_notify(irq(UART_IRQ_OUT_XON), onXon, this);
        avr_irq_register_notify(irq(UART_IRQ_OUT_XOFF), onXoff, this);
    }
    ~SerialPort()
    {
        if (slave_ >= 0)
            close(slave_);
        if (master_ >= 0)
            close(master_);
    }
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    bool isOpen() const { return slave_ >= 0; }
    const char *path() const { return path_.c_str(); }
    long pages() const { return pages_; }

    void pump()
    {
        std::uint8_t buffer[512];
        // The UART's own buffer is small: take no more than it will soon want.
        while (toBoard_.size() < 4096) {
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            toBoard_.insert(toBoard_.end(), buffer, buffer + got);
        }
        feed();
        while (!fromBoard_.empty()) {
            const ssize_t put = write(master_, fromBoard_.data(), fromBoard_.size());
            if (put <= 0)
                break;
            fromBoard_.erase(fromBoard_.begin(), fromBoard_.begin() + put);
        }
    }
    // Until the uploader has read all the board said, or a second passes.
    void drain()
    {
        for (int i = 0; i < 100; ++i) {
            pump();
            int unread = 0;
            if (fromBoard_.empty() && (ioctl(slave_, FIONREAD, &unread) != 0 || unread == 0))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    void feed()
    {
        while (xon_ && !toBoard_.empty()) {
            const std::uint8_t byte = toBoard_.front();
            toBoard_.pop_front();
            if (dropTo_.drops(byte))
                continue;
            if (framer_.take(byte) && framer_.command() == kProgramFlash)
                ++pages_;
            avr_raise_irq(input_, byte);
        }
    }
    static void onOutput(avr_irq_t *, std::uint32_t value, void *param)
    {
        auto *port = static_cast<SerialPort *>(param);
        if (!port->dropFrom_.drops(std::uint8_t(value)))
            port->fromBoard_.push_back(std::uint8_t(value));
    }
    static void onXon(avr_irq_t *, std::uint32_t, void *param)
    {
        auto *port = static_cast<SerialPort *>(param);
        port->xon_ = true;
        port->feed();
    }
    static void onXoff(avr_irq_t *, std::uint32_t, void *param)
    {
        static_cast<SerialPort *>(param)->xon_ = false;
    }

    avr_irq_t *input_ = nullptr;
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    bool xon_ = false;
    std::deque<std::uint8_t> toBoard_;
    std::vector<std::uint8_t> fromBoard_;
    static constexpr std::uint8_t kProgramFlash = 0x13;
    Framer framer_; // what reaches the bootloader
    long pages_ = 0;
    Dropper dropTo_;
    Dropper dropFrom_;
};

bool loadBootloader(avr_t *avr)
{
    ihex_chunk_p chunks = nullptr;
    int count = 0;
    quietly(stderr, [&] { count = read_ihex_chunks(kBootloader, &chunks); });
    if (count <= 0) {
        std::fprintf(stderr, "%s: cannot read\n", kBootloader);
        return false;
    }
    for (int i = 0; i < count; ++i)
        avr_loadcode(avr, chunks[i].data, chunks[i].size, chunks[i].baseaddr);
    free_ihex_chunks(chunks);
    return true;
}

// Erased flash runs through to the bootloader, as on the chip; a sketch runs
// once the application section holds one.
bool sketchRunning(const avr_t *avr)
{
    return avr->pc < kBootStart && (avr->flash[0] != 0xFF || avr->flash[1] != 0xFF);
}

// The bootloader's timeouts are counted in cycles, and simavr outruns the
// clock while the uploader talks in real time: until the sketch runs, the
// simulated clock is held back to the wall clock. simavr erases and writes a
// page at once; the chip takes about 9 ms, which the board then spends deaf.
const char *runBootloader(avr_t *avr, SerialPort &serial)
{
    auto start = std::chrono::steady_clock::now();
    avr_cycle_count_t nextPace = avr->cycle + kPaceCycles;
    long pagesSeen = serial.pages();
    while (!sketchRunning(avr)) {
        const int state = avr_run(avr);
        if (state == cpu_Done || state == cpu_Crashed)
            return "the bootloader stopped";
        if (avr->cycle < nextPace)
            continue;
        nextPace += kPaceCycles;
        serial.pump();
        if (const long pages = serial.pages(); pages != pagesSeen) {
            const auto busy = kPageWriteTime * (pages - pagesSeen);
            pagesSeen = pages;
            std::this_thread::sleep_for(busy);
            start += busy;
        }
        const auto wall = std::chrono::steady_clock::now() - start;
        if (wall > kUploadTimeout)
            return "no sketch started in 60 s";
        const auto simulated = std::chrono::microseconds(avr->cycle / (kClock / 1000000));
        if (simulated > wall)
            std::this_thread::sleep_for(simulated - wall);
    }
    return nullptr;
}

bool writeFlash(const avr_t *avr, const char *path)
{
    std::FILE *file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot write\n", path);
        return false;
    }
    const bool written = std::fwrite(avr->flash, 1, kBootStart, file) == kBootStart;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write\n", path);
        return false;
    }
    return true;
}

// The whole file, when it fits below the bootloader.
bool readFlashImage(const char *path, std::vector<std::uint8_t> &bytes)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot read\n", path);
        return false;
    }
    bytes.resize(kBootStart + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    if (bytes.size() > kBootStart) {
        std::fprintf(stderr, "%s: reaches the bootloader\n", path);
        return false;
    }
    return true;
}

// A Mega at 16 MHz whose flash holds bytes from address 0, erased beyond.
avr_t *megaHolding(const std::vector<std::uint8_t> &bytes)
{
    avr_t *avr = makeMega();
    if (!avr)
        return nullptr;
    avr->frequency = kClock;
    std::memset(avr->flash, 0xFF, avr->flashend + 1);
    if (!bytes.empty())
        std::memcpy(avr->flash, bytes.data(), bytes.size());
    return avr;
}

// The chip's EEPROM kept in a file from one run to the next: power cuts.
class EepromFile
{
public:
    static constexpr std::size_t kBytes = 4096;

    explicit EepromFile(const char *path) : path_(path) {}

    bool load(avr_t *avr)
    {
        if (!path_)
            return true;
        std::vector<std::uint8_t> bytes(kBytes, 0xFF);
        if (std::FILE *file = std::fopen(path_, "rb")) {
            const bool whole = std::fread(bytes.data(), 1, kBytes, file) == kBytes;
            std::fclose(file);
            if (!whole) {
                std::fprintf(stderr, "%s: not %zu bytes\n", path_, kBytes);
                return false;
            }
        }
        avr_eeprom_desc_t desc{bytes.data(), 0, kBytes};
        avr_ioctl(avr, AVR_IOCTL_EEPROM_SET, &desc);
        last_ = bytes;
        return true;
    }
    bool save(avr_t *avr) const
    {
        if (!path_)
            return true;
        const std::vector<std::uint8_t> bytes = read(avr);
        std::FILE *file = std::fopen(path_, "wb");
        const bool written = file && std::fwrite(bytes.data(), 1, kBytes, file) == kBytes;
        if (!file || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "%s: cannot write\n", path_);
            return false;
        }
        return true;
    }
    // Bytes changed since the last call.
    long changes(avr_t *avr)
    {
        const std::vector<std::uint8_t> now = read(avr);
        long changed = 0;
        for (std::size_t i = 0; i < kBytes; ++i)
            changed += now[i] != last_[i];
        last_ = now;
        return changed;
    }

private:
    static std::vector<std::uint8_t> read(avr_t *avr)
    {
        std::vector<std::uint8_t> bytes(kBytes);
        avr_eeprom_desc_t desc{bytes.data(), 0, kBytes};
        avr_ioctl(avr, AVR_IOCTL_EEPROM_GET, &desc);
        return bytes;
    }

    const char *path_;
    std::vector<std::uint8_t> last_ = std::vector<std::uint8_t>(kBytes, 0xFF);
};

// A clock module on the I2C pins, set to a time given as "YYYY-MM-DD HH:MM:SS";
// none when not given. Its time is printed when the board stops.
class ClockModule
{
public:
    explicit ClockModule(const char *time) : time_(time) {}

    bool attach(avr_t *avr)
    {
        if (!time_)
            return true;
        int year, month, day, hour, minute, second;
        if (std::sscanf(time_, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) !=
            6) {
            std::fprintf(stderr, "%s: no time\n", time_);
            return false;
        }
        quietly(stdout, [&] { ds1338_virt_init(avr, &module_); });
        ds1338_virt_attach_twi(&module_, AVR_IOCTL_TWI_GETIRQ(0));
        const auto bcd = [](int value) { return std::uint8_t(value / 10 << 4 | value % 10); };
        const std::uint8_t registers[] = {bcd(second), bcd(minute), bcd(hour),      1,
                                          bcd(day),    bcd(month),  bcd(year % 100)};
        std::memcpy(module_.nvram, registers, sizeof registers);
        // Its square wave on, so that the part does not say each second that it is off.
        module_.nvram[DS1338_VIRT_CONTROL] = 1 << DS1338_VIRT_SQWE;
        attached_ = true;
        return true;
    }
    void print() const
    {
        if (!attached_)
            return;
        const auto value = [this](int at, std::uint8_t mask) {
            const int bcd = module_.nvram[at] & mask;
            return (bcd >> 4) * 10 + (bcd & 0x0F);
        };
        std::printf("clock 20%02d-%02d-%02d %02d:%02d:%02d\n", value(6, 0xFF), value(5, 0x1F),
                    value(4, 0x3F), value(2, 0x3F), value(1, 0x7F), value(0, 0x7F));
    }

private:
    const char *time_;
    ds1338_virt_t module_{};
    bool attached_ = false;
};

int runImage(const char *path, long wanted, EepromFile eeprom, ClockModule clock)
{
    std::vector<std::uint8_t> image;
    if (!readFlashImage(path, image))
        return 1;
    avr_t *avr = megaHolding(image);
    if (!avr || !eeprom.load(avr) || !clock.attach(avr))
        return 1;

    Scanner scanner;
    if (!scanned(avr, scanner, wanted, path) || !eeprom.save(avr))
        return 1;
    printPeriod(scanner);
    printRuns(scanner);
    clock.print();
    return 0;
}

int runBoard(const char *flashOut, long wanted, const char *flashIn, Dropper toBoard,
             Dropper fromBoard, EepromFile eeprom, long cutAfter, ClockModule clock)
{
    std::vector<std::uint8_t> preload;
    if (flashIn && !readFlashImage(flashIn, preload))
        return 1;
    avr_t *avr = megaHolding(preload);
    if (!avr)
        return 1;
    if (!loadBootloader(avr) || !eeprom.load(avr) || !clock.attach(avr))
        return 1;
    avr->reset_pc = kBootStart;
    avr->pc = kBootStart;

    SerialPort serial(avr, toBoard, fromBoard);
    if (!serial.isOpen())
        return 1;
    std::printf("pty %s\n", serial.path());
    std::fflush(stdout);

    if (const char *fault = runBootloader(avr, serial)) {
        std::fprintf(stderr, "board: %s\n", fault);
        return 1;
    }
    serial.drain();
    if (wanted == 0) {
        if (!writeFlash(avr, flashOut))
            return 1;
        std::printf("pages %ld\n", serial.pages());
        return 0;
    }
    // The player listens while it plays: the line stays open, in real time.
    const auto start = std::chrono::steady_clock::now() -
                       std::chrono::microseconds(avr->cycle / (kClock / 1000000));
    Scanner scanner;
    long changed = 0;
    if (!scanned(
            avr, scanner, wanted, "board",
            [&] {
                serial.pump();
                const auto simulated = std::chrono::microseconds(avr->cycle / (kClock / 1000000));
                const auto wall = std::chrono::steady_clock::now() - start;
                if (simulated > wall)
                    std::this_thread::sleep_for(simulated - wall);
                return true;
            },
            cutAfter > 0 ? std::function<bool()>([&] {
                changed += eeprom.changes(avr);
                return changed < cutAfter;
            })
                         : std::function<bool()>()))
        return 1;
    if (!writeFlash(avr, flashOut) || !eeprom.save(avr))
        return 1;
    printPeriod(scanner);
    printRuns(scanner);
    std::printf("pages %ld\n", serial.pages());
    clock.print();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto usage = [argv] {
        std::fprintf(stderr,
                     "usage: %s SKETCH.elf FRAMES\n"
                     "       %s --image FLASH.bin FRAMES [--eeprom FILE] [--clock TIME]\n"
                     "       %s --board FLASH_OUT FRAMES [--flash-in FLASH.bin]"
                     " [--drop to|from COMMAND N] [--eeprom FILE [--cut-after N]]"
                     " [--clock TIME]\n"
                     "TIME: a clock module on the I2C pins, set to YYYY-MM-DD HH:MM:SS\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    };
    avr_global_logger_set(logToStderr);
    if (argc == 3)
        return runElf(argv[1], std::strtol(argv[2], nullptr, 10));
    const bool image = argc >= 4 && std::strcmp(argv[1], "--image") == 0;
    if (!image && (argc < 4 || std::strcmp(argv[1], "--board") != 0))
        return usage();
    const char *flashIn = nullptr;
    const char *eeprom = nullptr;
    const char *clock = nullptr;
    long cutAfter = 0;
    Dropper toBoard;
    Dropper fromBoard;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--flash-in") == 0 && i + 1 < argc) {
            flashIn = argv[++i];
        } else if (std::strcmp(argv[i], "--eeprom") == 0 && i + 1 < argc) {
            eeprom = argv[++i];
        } else if (std::strcmp(argv[i], "--clock") == 0 && i + 1 < argc) {
            clock = argv[++i];
        } else if (std::strcmp(argv[i], "--cut-after") == 0 && i + 1 < argc) {
            cutAfter = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--drop") == 0 && i + 3 < argc) {
            const Dropper dropper(std::uint8_t(std::strtol(argv[i + 2], nullptr, 16)),
                                  std::strtol(argv[i + 3], nullptr, 10));
            (std::strcmp(argv[i + 1], "to") == 0 ? toBoard : fromBoard) = dropper;
            i += 3;
        } else {
            return usage();
        }
    }
    if (image)
        return flashIn || cutAfter ? usage()
                                   : runImage(argv[2], std::strtol(argv[3], nullptr, 10),
                                              EepromFile(eeprom), ClockModule(clock));
    return runBoard(argv[2], std::strtol(argv[3], nullptr, 10), flashIn, toBoard, fromBoard,
                    EepromFile(eeprom), cutAfter, ClockModule(clock));
}
