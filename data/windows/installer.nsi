; A per-user installer: no administrator rights, a Start-menu entry, an uninstaller.
; makensis -DVERSION=… -DBIN=<folder with the two programs> -DREADME=<讀我.txt> -DOUTFILE=…
; 64-bit, as the programs are; Wine without 32-bit support runs it too.
Target amd64-unicode
!include "MUI2.nsh"

!define NAME "跑馬燈程式產生器"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\marquee-sketch"

Name "${NAME}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\marquee-sketch"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\marquee-sketch.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "TradChinese"

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${BIN}\marquee-sketch.exe"
    File "${BIN}\marquee-sketch-cli.exe"
    File "${README}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\marquee-sketch.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\marquee-sketch.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes only what it installed: sketches written elsewhere stay.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$INSTDIR\marquee-sketch.exe"
    Delete "$INSTDIR\marquee-sketch-cli.exe"
    Delete "$INSTDIR\讀我.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
