<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Messages</name>
    <message>
        <source>wrote the wiring test to the board on %1; compare the sign with the preview&apos;s test pattern</source>
        <translation>已燒錄測試圖樣到 %1。在預覽按「測試圖樣」，對照招牌檢查接線</translation>
    </message>
    <message>
        <source>wrote %1 of %2 bytes to the board on %3; the rest was there already</source>
        <translation>已燒錄到 %3：只寫入變更的 %1 位元組（共 %2 位元組），其餘已在板子上</translation>
    </message>
    <message>
        <source>wrote %1 bytes to the board on %2</source>
        <translation>已燒錄到 %2：寫入 %1 位元組</translation>
    </message>
    <message>
        <source>the board on %1 holds this already; nothing needed writing</source>
        <translation>已燒錄到 %1：板子上已經是這個內容，不必寫入</translation>
    </message>
    <message>
        <source>the sketch needs %1 bytes of SRAM, more than the board&apos;s %2; shorten the text, or burn it (燒錄, --upload) or make it a show (節目, --show): those keep texts in flash, which holds about 7,000 characters</source>
        <translation>程式需要 %1 位元組 SRAM，超過板子的 %2。請縮短文字，或直接「燒錄」(--upload)、改用「節目」(--show)：兩者都把文字存在快閃記憶體，約可放 7,000 字</translation>
    </message>
    <message>
        <source>there is no port %1; plug the board in and pick its port</source>
        <translation>找不到連接埠 %1，請接上板子，再選擇它的連接埠</translation>
    </message>
    <message>
        <source>%1 is not a serial port; pick the board&apos;s port, such as %2</source>
        <translation>%1 不是序列埠，請選擇板子的連接埠，例如 %2</translation>
    </message>
    <message>
        <source>no permission to open %1; %2</source>
        <translation>沒有權限開啟 %1：%2</translation>
    </message>
    <message>
        <source>add yourself to the group dialout (sudo usermod -aG dialout $USER), then log out and in again</source>
        <translation>請把使用者加入 dialout 群組（sudo usermod -aG dialout $USER），然後登出再登入</translation>
    </message>
    <message>
        <source>close the program that holds it, such as the Arduino IDE&apos;s serial monitor</source>
        <translation>請關閉占用它的程式，例如 Arduino IDE 的序列埠監控視窗</translation>
    </message>
    <message>
        <source>no Arduino Mega 2560 answers on %1; check that the board is a Mega 2560, that this is its port, and that no other program, such as a serial monitor, holds the port</source>
        <translation>%1 上的板子沒有回應：請確認板子是 Arduino Mega 2560、連接埠正確，且沒有其他程式（例如序列埠監控視窗）占用它</translation>
    </message>
    <message>
        <source>the board on %1 is not a Mega 2560 (its signature is %2); the sign needs an Arduino Mega 2560</source>
        <translation>%1 上的板子不是 Mega 2560（晶片簽章 %2），招牌需要 Arduino Mega 2560</translation>
    </message>
    <message>
        <source>the sign on %1 shows the new text now, until it is cleared or the power is cut; then its burnt show plays again</source>
        <translation>%1 上的招牌現在顯示新的文字，直到清除或斷電，之後回到燒錄的節目</translation>
    </message>
    <message>
        <source>the live show needs %1 bytes, more than the %2 (about %3 characters) the sign&apos;s memory takes; shorten it, or burn it (燒錄, --upload)</source>
        <translation>即時節目需要 %1 位元組，超過招牌記憶體能放的 %2 位元組（約 %3 個字）；請縮短文字，或改用燒錄（燒錄、--upload）</translation>
    </message>
    <message>
        <source>the board on %1 does not answer as the sign&apos;s player: it holds an Arduino sketch, nothing, or an older player; burn the player first (燒錄, --upload)</source>
        <translation>%1 上的板子沒有以招牌播放程式回應：裡面可能是 Arduino 草稿碼、空的，或是較舊的播放程式；請先燒錄（燒錄、--upload）</translation>
    </message>
    <message>
        <source>--%1 needs --live and the sign&apos;s port</source>
        <translation>--%1 需要搭配 --live 和招牌的連接埠</translation>
    </message>
    <message>
        <source>connecting to the board</source>
        <translation>連接板子…</translation>
    </message>
    <message>
        <source>reading what the board holds</source>
        <translation>讀取板子內容…</translation>
    </message>
    <message>
        <source>writing %1%</source>
        <translation>寫入板子 %1%</translation>
    </message>
    <message>
        <source>verifying %1%</source>
        <translation>驗證 %1%</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>無法寫入標準輸出：%1</translation>
    </message>
    <message>
        <source>%1 is not UTF-8: byte %2 is invalid</source>
        <translation>%1 不是 UTF-8：第 %2 個位元組無效</translation>
    </message>
    <message>
        <source>the title is longer than the %1 characters a text box takes; shorten it</source>
        <translation>標題超過文字方塊可容納的 %1 個字元，請縮短</translation>
    </message>
    <message>
        <source>the text is longer than the %1 characters a text box takes; shorten it</source>
        <translation>文字超過文字方塊可容納的 %1 個字元，請縮短</translation>
    </message>
    <message>
        <source>the title is %1 columns wide; the sign shows its first %2</source>
        <translation>標題寬 %1 欄，招牌只顯示前 %2 欄</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 has no glyph for %2; the sign shows a box</source>
        <translation>%1沒有%2的字形，招牌上會顯示方框</translation>
    </message>
    <message>
        <source>%1 has no glyph for %2; another installed face draws them</source>
        <translation>%1沒有%2的字形，會改用其他字型顯示</translation>
    </message>
    <message>
        <source>%1 has no glyph for %2; another installed face draws it</source>
        <translation>%1沒有%2的字形，會改用其他字型顯示</translation>
    </message>
    <message>
        <source>stopped by %1</source>
        <translation>已被 %1 中止</translation>
    </message>
    <message>
        <source>closing the console window</source>
        <translation>關閉命令視窗</translation>
    </message>
    <message>
        <source>Windows shutting down</source>
        <translation>Windows 關機</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a character, its code point</comment>
        <translation>「%1」(%2)</translation>
    </message>
    <message>
        <source>it is closed</source>
        <translation>它已關閉</translation>
    </message>
    <message>
        <source>cannot write the sketch in Big5: %1</source>
        <translation>無法以 Big5 寫出程式：%1</translation>
    </message>
    <message>
        <source>this Qt has no Big5 (CP950) encoder</source>
        <translation>這個 Qt 沒有 Big5 (CP950) 編碼器</translation>
    </message>
    <message>
        <source>no port is chosen; plug the board in, then pick or type its port</source>
        <translation>請先接上板子，再選擇或輸入它的連接埠</translation>
    </message>
    <message>
        <source>the texts need %1 bytes of flash, more than the %2 the board takes below its bootloader; shorten them</source>
        <translation>文字需要 %1 位元組快閃記憶體，超過板子在開機程式以下可用的 %2，請縮短文字</translation>
    </message>
    <message>
        <source>%1 is not a show this program reads: %2</source>
        <translation>%1 不是本程式能讀的節目：%2</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>檔案大於 %1 位元組</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>第 %1 行第 %2 欄</translation>
    </message>
    <message>
        <source>there is no field &quot;%1&quot;; the fields are %2</source>
        <translation>沒有「%1」這個欄位，欄位有 %2</translation>
    </message>
    <message>
        <source>%1 must be a whole number from %2 to %3</source>
        <translation>%1 必須是 %2 到 %3 的整數</translation>
    </message>
    <message>
        <source>%1 must be true or false</source>
        <translation>%1 必須是 true 或 false</translation>
    </message>
    <message>
        <source>%1 must be a text</source>
        <translation>%1 必須是文字</translation>
    </message>
    <message>
        <source>%1 must be a time of day such as &quot;08:00&quot;</source>
        <translation>%1 必須是一天中的時刻，例如「08:00」</translation>
    </message>
    <message>
        <source>from and to go together</source>
        <translation>from 和 to 要一起寫</translation>
    </message>
    <message>
        <source>from and to are the same time, so it never begins; leave both out for the whole day</source>
        <translation>from 和 to 是同一時刻，永遠不會開始；整天播放請兩個都不寫</translation>
    </message>
    <message>
        <source>days are written with %1, each once, such as &quot;一二三四五&quot;</source>
        <translation>days 用 %1 寫，每個字最多一次，例如「一二三四五」</translation>
    </message>
    <message>
        <source>days names no day, so it never plays; leave it out for every day</source>
        <translation>days 沒有寫任何一天，永遠不會播放；每天播放請不寫 days</translation>
    </message>
    <message>
        <source>scene %1</source>
        <translation>第 %1 場</translation>
    </message>
    <message>
        <source>a scene must be an object with a text and an effect</source>
        <translation>每一場必須是含有 text 和 effect 的物件</translation>
    </message>
    <message>
        <source>there is no effect &quot;%1&quot;; the effects are %2</source>
        <translation>沒有「%1」這個效果，效果有 %2</translation>
    </message>
    <message>
        <source>it must be an object with from, to and brightness</source>
        <translation>必須是含有 from、to 和 brightness 的物件</translation>
    </message>
    <message>
        <source>not JSON: %1: %2</source>
        <translation>不是 JSON：%1：%2</translation>
    </message>
    <message>
        <source>it must hold one object, with its scenes</source>
        <translation>檔案必須是一個含有各場節目的物件</translation>
    </message>
    <message>
        <source>there is no face &quot;%1&quot;; the faces are ming, kai, %2 and %3</source>
        <translation>沒有「%1」這個字型，字型有 ming、kai、%2 和 %3</translation>
    </message>
    <message>
        <source>it has no scenes</source>
        <translation>節目沒有任何一場</translation>
    </message>
    <message>
        <source>the GIF would play %1 minutes and take about %2 MB, more than the %3 minutes or %4 MB a GIF may; use fewer repeats, faster speeds or shorter texts</source>
        <translation>GIF 將播放 %1 分鐘、約 %2 MB，超過 GIF 可有的 %3 分鐘或 %4 MB；請減少重複次數、加快速度或縮短文字</translation>
    </message>
    <message>
        <source>%1 is longer than the %2 characters a text box takes; shorten it</source>
        <translation>%1 超過文字方塊可容納的 %2 個字元，請縮短</translation>
    </message>
    <message>
        <source>%1 is not a file but a FIFO, a device or a folder; open a show file</source>
        <translation>%1 不是檔案，而是 FIFO、裝置或資料夾，請開啟節目檔</translation>
    </message>
    <message>
        <source>cannot read standard input: %1; give the input through a pipe or a file</source>
        <translation>無法讀取標準輸入：%1，請由管線或檔案提供輸入</translation>
    </message>
    <message>
        <source>no fonts are installed, so every character is a box; %1</source>
        <translation>沒有安裝任何字型，每個字都會顯示成方框。%1</translation>
    </message>
    <message>
        <source>neither %1 nor a face standing in for it is installed, so the sign shows the text in another font; %2</source>
        <translation>沒有安裝%1，也沒有可代替的字型，招牌上的文字會改用其他字型顯示。%2</translation>
    </message>
    <message>
        <source>install the Debian package: sudo apt install %1</source>
        <translation>請安裝 Debian 套件：sudo apt install %1</translation>
    </message>
    <message>
        <source>install the Debian packages: sudo apt install %1</source>
        <translation>請安裝 Debian 套件：sudo apt install %1</translation>
    </message>
    <message>
        <source>Windows has no Big5 (CP950) code page</source>
        <translation>Windows 沒有 Big5 (CP950) 字碼頁</translation>
    </message>
    <message>
        <source>Windows keeps the name %1 for a device; choose another file name</source>
        <translation>Windows 把 %1 這個名稱留給裝置使用，請換一個檔名</translation>
    </message>
    <message>
        <source>in Settings, search for Optional features and add Chinese (Traditional) Supplemental Fonts</source>
        <translation>請在「設定」中搜尋「選用功能」，新增「中文 (繁體) 補充字型」</translation>
    </message>
    <message>
        <source>Writes an Arduino sketch that shows a title and a scrolling text on a 64 x 16 LED marquee sign.</source>
        <translation>產生 Arduino 程式，在 64 x 16 LED 跑馬燈招牌上顯示標題和捲動的文字。</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>顯示這份說明。</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>顯示版本。</translation>
    </message>
    <message>
        <source>The title, blinked and scrolled up.</source>
        <translation>標題：先閃爍，再向上捲入。</translation>
    </message>
    <message>
        <source>The text run across the sign.</source>
        <translation>在招牌上跑過的文字。</translation>
    </message>
    <message>
        <source>Read the title from PATH (UTF-8; - for standard input).</source>
        <translation>從 PATH 讀取標題（UTF-8；「-」表示標準輸入）。</translation>
    </message>
    <message>
        <source>Read the text from PATH (UTF-8; - for standard input, which with --live shows each line as it comes).</source>
        <translation>從 PATH 讀取文字（UTF-8；「-」表示標準輸入，搭配 --live 時每讀到一行就顯示一行）。</translation>
    </message>
    <message>
        <source>The face: %1.</source>
        <translation>字型：%1。</translation>
    </message>
    <message>
        <source>Draw bold.</source>
        <translation>粗體。</translation>
    </message>
    <message>
        <source>Draw italic.</source>
        <translation>斜體。</translation>
    </message>
    <message>
        <source>code: the code-box text, UTF-8; file: the sketch file&apos;s CP950 bytes.</source>
        <translation>code：程式碼框中的文字，UTF-8；
file：程式檔的位元組，CP950。</translation>
    </message>
    <message>
        <source>Write to PATH instead of standard output (its folder is made if missing).</source>
        <translation>寫到 PATH，而不是標準輸出（資料夾不存在時會建立）。</translation>
    </message>
    <message>
        <source>Write what --upload burns, the sign&apos;s player and its text, to PATH as Intel HEX.</source>
        <translation>把 --upload 燒錄的內容（招牌的播放程式和文字）
以 Intel HEX 寫到 PATH。</translation>
    </message>
    <message>
        <source>Burn the sign&apos;s player and its text to the Arduino Mega 2560 on PORT, writing only what changed.</source>
        <translation>把招牌的播放程式和文字燒錄到 PORT 上的
Arduino Mega 2560，只寫入變更的部分。</translation>
    </message>
    <message>
        <source>Send what --upload burns to the sign on PORT, which plays it at once from its memory, with no burn, until --clear or a power cut.</source>
        <translation>把 --upload 會燒錄的內容送到 PORT 上的招牌，招牌立刻從記憶體播放，不必燒錄；直到 --clear 或斷電為止。</translation>
    </message>
    <message>
        <source>With --live: return the sign to the show burnt into it.</source>
        <translation>與 --live 一起用：讓招牌回到燒錄在裡面的節目。</translation>
    </message>
    <message>
        <source>With --live: the sign also keeps the show through power cuts, in its EEPROM, until it is cleared or burnt over.</source>
        <translation>與 --live 一起用：招牌把節目也存進 EEPROM，斷電後仍保留，直到清除或重新燒錄。</translation>
    </message>
    <message>
        <source>Write the sign&apos;s animation, as the preview plays it, to PATH.</source>
        <translation>把招牌的動畫（和預覽播放的一樣）寫成 GIF 存到 PATH。</translation>
    </message>
    <message>
        <source>With --gif: the time its clock fields and times of day show, such as &quot;2027-01-17 08:00:00&quot;; the PC&apos;s time when left out.</source>
        <translation>與 --gif 一起用：時間欄位和播放時段所用的時刻，例如「2027-01-17 08:00:00」；不寫時用電腦的時間。</translation>
    </message>
    <message>
        <source>Write the wiring test of the matrix instead of the text&apos;s sketch.</source>
        <translation>寫出 LED 矩陣的接線測試，而不是文字的程式。</translation>
    </message>
    <message>
        <source>List the serial ports, likely boards first, and exit.</source>
        <translation>列出序列埠（可能是板子的排在前面）後結束。</translation>
    </message>
    <message>
        <source>Use the show in PATH (JSON; - for standard input) instead of the title and the text.</source>
        <translation>改用 PATH 中的節目（JSON；「-」表示標準輸入），
而不用標題和文字。</translation>
    </message>
    <message>
        <source>After a failed upload, print every byte the program and the board exchanged.</source>
        <translation>燒錄失敗時，印出程式和板子之間傳送的每個位元組。</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 或 %2</translation>
    </message>
    <message>
        <source>the port %1 went away during the burn, and the sign shows a dot walking along its bottom row; plug the board in again and burn again</source>
        <translation>燒錄時連接埠 %1 中斷了，招牌現在顯示一個沿最下排移動的點；請重新接上板子再燒錄一次</translation>
    </message>
    <message>
        <source>the port %1 went away before anything was written; plug the board in again and burn again</source>
        <translation>連接埠 %1 在寫入任何內容前就中斷了；請重新接上板子再燒錄一次</translation>
    </message>
    <message>
        <source>the board on %1 stopped answering during the burn, and the sign shows a dot walking along its bottom row; check the USB cable and burn again</source>
        <translation>%1 上的板子在燒錄中途停止回應，招牌現在顯示一個沿最下排移動的點；請檢查 USB 線後再燒錄一次</translation>
    </message>
    <message>
        <source>the board on %1 stopped answering before anything was written; the sign is as it was: check the USB cable and burn again</source>
        <translation>%1 上的板子在寫入任何內容前就停止回應，招牌維持原樣；請檢查 USB 線後再燒錄一次</translation>
    </message>
    <message>
        <source>the device on %1 is not an Arduino Mega 2560&apos;s own USB port (it answers as %2); plug the board&apos;s USB cable in and pick its port</source>
        <translation>%1 上的裝置不是 Arduino Mega 2560 本身的 USB 連接埠（它的回應是 %2）；請接上板子的 USB 線並選擇它的連接埠</translation>
    </message>
    <message>
        <source>the board on %1 answered garbled bytes during the burn, and the sign shows a dot walking along its bottom row; try another USB cable or port and burn again</source>
        <translation>%1 上的板子在燒錄中途回傳錯亂的資料，招牌現在顯示一個沿最下排移動的點；請換一條 USB 線或換一個 USB 插孔再燒錄一次</translation>
    </message>
    <message>
        <source>the board on %1 answered garbled bytes; the sign is as it was: try another USB cable or port and burn again</source>
        <translation>%1 上的板子回傳錯亂的資料，招牌維持原樣；請換一條 USB 線或換一個 USB 插孔再燒錄一次</translation>
    </message>
    <message>
        <source>the board on %1 did not keep what was written (%2), and the sign shows a dot walking along its bottom row; burn again, and if it fails again the board&apos;s flash may be worn</source>
        <translation>%1 上的板子沒有存下寫入的內容（%2），招牌現在顯示一個沿最下排移動的點；請再燒錄一次，若仍失敗，板子的快閃記憶體可能已損耗</translation>
    </message>
    <message>
        <source>the burn to %1 failed: %2; plug the board in again and burn again</source>
        <translation>燒錄到 %1 失敗：%2。請重新接上板子再燒錄一次</translation>
    </message>
    <message>
        <source>the sign on %1 plays its burnt show again</source>
        <translation>%1 上的招牌已回到燒錄的節目</translation>
    </message>
    <message>
        <source>the sign on %1 shows the new text now, and keeps it through power cuts until it is cleared or burnt over; writing it takes the sign up to %2 seconds</source>
        <translation>%1 上的招牌現在顯示新的文字，斷電後仍保留，直到清除或重新燒錄；招牌存入需要最多 %2 秒</translation>
    </message>
    <message>
        <source>the live show needs %1 bytes; the sign keeps at most %2 (about %3 characters) through power cuts: shorten it, send it without keeping it, or burn it (燒錄, --upload)</source>
        <translation>即時節目需要 %1 位元組，招牌斷電保留最多只能存 %2 位元組（約 %3 個字）：請縮短文字、不保留直接送，或改用燒錄（燒錄、--upload）</translation>
    </message>
    <message>
        <source>the port %1 went away; the sign shows what it showed: plug the board in again and send again</source>
        <translation>連接埠 %1 不見了；招牌仍顯示原來的內容：請重新插上板子再送一次</translation>
    </message>
    <message>
        <source>the sign on %1 did not answer; it shows what it showed: check the USB cable and send again</source>
        <translation>%1 上的招牌沒有回應；招牌仍顯示原來的內容：請檢查 USB 線再送一次</translation>
    </message>
    <message>
        <source>the sign on %1 did not take it (%2); it shows what it showed: send again</source>
        <translation>%1 上的招牌沒有接受（%2）；招牌仍顯示原來的內容：請再送一次</translation>
    </message>
    <message>
        <source>sending to %1 failed: %2; plug the board in again and send again</source>
        <translation>送到 %1 失敗：%2；請重新插上板子再送一次</translation>
    </message>
    <message>
        <source>it arrived damaged</source>
        <translation>傳送途中資料損壞</translation>
    </message>
    <message>
        <source>too big for its memory</source>
        <translation>超過招牌的記憶體</translation>
    </message>
    <message>
        <source>its player does not know this message; burn this version&apos;s player</source>
        <translation>招牌的播放程式不認得這個訊息；請燒錄這個版本的播放程式</translation>
    </message>
    <message>
        <source>the show was malformed</source>
        <translation>節目格式不正確</translation>
    </message>
    <message>
        <source>too big to keep through power cuts</source>
        <translation>太大，無法斷電保留</translation>
    </message>
    <message>
        <source>it was still keeping the show before</source>
        <translation>招牌還在存入上一個節目</translation>
    </message>
    <message>
        <source>the PC&apos;s clock is set past 2099; set it right</source>
        <translation>電腦的時鐘設在 2099 年以後，請調整正確</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>錯誤 %1</translation>
    </message>
    <message>
        <source>waiting for the sign to answer…</source>
        <translation>等待招牌回應…</translation>
    </message>
    <message>
        <source>--%1 needs --gif</source>
        <translation>--%1 需要搭配 --gif</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time from 2000 to 2099; write it as &quot;2027-01-17 08:00:00&quot;</source>
        <translation>「%1」不是 2000 到 2099 年間的時刻，請寫成「2027-01-17 08:00:00」</translation>
    </message>
    <message>
        <source>its clock is not set, as the sign did not answer after the burn; a live connection or another burn sets it</source>
        <translation>燒錄後招牌沒有回應，所以時鐘還沒對時；即時連線或再燒錄一次就會對時</translation>
    </message>
    <message>
        <source>the burn was stopped part way, and the sign shows a dot walking along its bottom row until it is burnt again</source>
        <translation>已取消燒錄，板子只寫了一部分，招牌會顯示一個沿最下排移動的點，直到再燒錄一次</translation>
    </message>
    <message>
        <source>the burn was stopped before anything was written; the sign is as it was</source>
        <translation>已取消燒錄，還沒寫入任何內容，招牌維持原樣</translation>
    </message>
    <message>
        <source>the show needs %1 bytes of flash, more than the %2 the board takes below its bootloader; use fewer scenes or shorter texts</source>
        <translation>節目需要 %1 位元組快閃記憶體，超過板子在開機程式以下可用的 %2；請減少場景或縮短文字</translation>
    </message>
    <message>
        <source>--%1 names %2, the port --upload burns to; give --%1 a file</source>
        <translation>--%1 指向 %2，也就是 --upload 要燒錄的連接埠；請給 --%1 一個檔案</translation>
    </message>
    <message>
        <source>a USB serial chip, maybe a compatible board</source>
        <translation>USB 序列晶片（可能是相容板）</translation>
    </message>
    <message>
        <source>the computer&apos;s own serial port, not an Arduino</source>
        <translation>電腦本身的序列埠，不是 Arduino</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a port&apos;s kind, the device&apos;s own name</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>no board is plugged in</source>
        <translation>沒有接上板子</translation>
    </message>
    <message>
        <source>no board is plugged in; plug it in by USB and list the ports again</source>
        <translation>沒有接上板子，請用 USB 線接上板子，再列出一次連接埠</translation>
    </message>
    <message>
        <source>stopped by %1 part way through the burn; the sign shows a dot walking along its bottom row until it is burnt again</source>
        <translation>已被 %1 中止，燒錄只完成一部分，招牌會顯示一個沿最下排移動的點，直到再燒錄一次</translation>
    </message>
    <message>
        <source>stopped by %1 before anything was written; the sign is as it was</source>
        <translation>已被 %1 中止，還沒寫入任何內容，招牌維持原樣</translation>
    </message>
    <message>
        <source>the burn is not finished: closing now leaves part of the show on the board, and the sign shows a dot walking along its bottom row until you burn again. Close anyway?</source>
        <translation>燒錄還沒完成：現在關閉，板子上只會留下部分節目，重新燒錄之前招牌會顯示一個沿最下排移動的點。仍要關閉嗎？</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; put it after its option, such as --text</source>
        <translation>多了參數「%1」，請把它放在所屬的選項之後，例如 --text</translation>
    </message>
    <message>
        <source>unknown face &apos;%1&apos;; use %2</source>
        <translation>沒有「%1」這個字型，請用 %2</translation>
    </message>
    <message>
        <source>unknown layout &apos;%1&apos;; use %2</source>
        <translation>沒有「%1」這種格式，請用 %2</translation>
    </message>
    <message>
        <source>--%1 needs the board&apos;s port, such as %2; --list-ports lists the ports</source>
        <translation>--%1 需要板子的連接埠，例如 %2；--list-ports 會列出連接埠</translation>
    </message>
    <message>
        <source>--%1 and --%2 both given; give one of them</source>
        <translation>--%1 和 --%2 不能同時使用，請擇一</translation>
    </message>
    <message>
        <source>--%1 and --%2 both name %3; give each its own file</source>
        <translation>--%1 和 --%2 都指向 %3，請各用不同的檔案</translation>
    </message>
    <message>
        <source>--title-file and --text-file cannot both read standard input; give one of them a file</source>
        <translation>--title-file 和 --text-file 不能都讀取標準輸入，請讓其中一個讀取檔案</translation>
    </message>
    <message>
        <source>Exit status:
  0        done
  1        failed; one message on standard error says why and what to do
  2        bad usage
  128 + N  stopped by signal N (Ctrl+C, kill, a closed terminal); the message says whether a burn had begun writing</source>
        <translation>結束狀態：
  0        完成
  1        失敗；標準錯誤輸出有一行說明原因和該怎麼做
  2        用法錯誤
  128 + N  被訊號 N 中止（Ctrl+C、kill、關閉終端機）；訊息會說明燒錄是否已開始寫入</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>執行「%1 --help」可查看更多說明。</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告：%1</translation>
    </message>
    <message>
        <source>writing the GIF %1%</source>
        <translation>寫入 GIF %1%</translation>
    </message>
    <message>
        <source>{%1}: there is no date %2; write it as 2027-01-17</source>
        <translation>{%1}：沒有 %2 這一天，請寫成 2027-01-17</translation>
    </message>
    <message>
        <source>{%1}: the sign counts to dates from %2 to %3</source>
        <translation>{%1}：招牌只能倒數到 %2 至 %3 年間的日期</translation>
    </message>
    <message>
        <source>{%1} is no field; the fields are %2, and {{ is a brace</source>
        <translation>{%1} 不是欄位；欄位有 %2，{{ 表示一個大括號</translation>
    </message>
    <message>
        <source>a { with no } after it; write {{ for a brace</source>
        <translation>{ 後面沒有 }；大括號本身請寫 {{</translation>
    </message>
    <message>
        <source>a scene holds at most %1 fields</source>
        <translation>一場最多只能有 %1 個欄位</translation>
    </message>
</context>
</TS>
