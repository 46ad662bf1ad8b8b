; The Windows installer: a welcome page, a choice between an install for everyone (under Program Files, with
; an administrator's rights) and one for the current user only (under the user's own programs folder,
; %LOCALAPPDATA%\Programs, without them), the folder page and a finish page that offers to start the program;
; both programs, a Start-menu shortcut to the desktop program and one to a command prompt in which
; tolvarine-cli runs, both starting in the user's Documents folder, and an uninstaller listed among the
; installed programs (HKLM for everyone, HKCU for the user alone) with our publisher and icon. The uninstaller
; removes what this put there and what the programs themselves leave in their folder, and nothing of the
; user's: folders go only when they are empty. A silent install is for everyone by default, for the user alone
; with /CurrentUser (the default where the user is no administrator). makensis gets VERSION, OUTFILE, ICON,
; PROGRAM and CLI from the build (cmake/windows_packages.cmake).
; A 64-bit installer for 64-bit programs: it also runs where Windows (or wine) has no 32-bit subsystem.
Target amd64-unicode

!define PRODUCT "Tolvarine Utility"
!define PUBLISHER "Tolvarine"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define COMMAND_PROMPT_LINK "${PRODUCT} command line.lnk"

; An administrator is asked to elevate, for the install for everyone; anyone else installs for themselves.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Tolvarine Utility developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEPAGE_TEXT "This will install ${PRODUCT} ${VERSION}, which finds your Tolvarine box on a USB \
  serial port, checks and updates its firmware, changes its settings and records its debug trace.$\r$\n$\r$\n\
  Click Next to continue."
; The installer may run with an administrator's rights; the program must not, or its trace goes under
; Program Files and the kept address into the administrator's profile. The shell starts it as the user.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsTheUser
!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Function StartAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\tolvarine.exe"'
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "/oname=tolvarine.exe" "${PROGRAM}"
  File "/oname=tolvarine-cli.exe" "${CLI}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; MULTIUSER_INIT has set the shell folders and SHCTX to the install's: everyone's or the user's.
  ; Both shortcuts start in the user's Documents folder, where a trace file is the user's to find, and never in
  ; the install folder (which a user who installed for themselves may write to). A shortcut takes its folder
  ; from $OUTDIR: for the user alone that user's Documents as the shell names it (in whatever script, wherever
  ; it was moved), for everyone each user's own, by the environment's name the shell expands at the start.
  ${If} $MultiUser.InstallMode == "CurrentUser"
    StrCpy $OUTDIR "$DOCUMENTS"
  ${Else}
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tolvarine.exe"
  ; A command prompt that finds tolvarine-cli. No quotes: /K takes the rest of the line as the command, and
  ; set does not want them; nothing stands before the && that set would take as its own.
  CreateShortcut "$SMPROGRAMS\${COMMAND_PROMPT_LINK}" "$SYSDIR\cmd.exe" \
    '/K set PATH=$INSTDIR;%PATH%&& tolvarine-cli --help' \
    "$INSTDIR\tolvarine.exe" 0 SW_SHOWNORMAL "" "A command prompt in which tolvarine-cli runs"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tolvarine.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; The uninstaller is told which install it removes: its own start cannot tell.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${COMMAND_PROMPT_LINK}"
  Delete "$INSTDIR\tolvarine.exe"
  Delete "$INSTDIR\tolvarine-cli.exe"
  Delete "$INSTDIR\uninstall.exe"
  ; What the programs themselves leave in the folder they were started in, when that was this one: the trace
  ; file under its own name. Files of any other name are the user's and stay, and the folder with them.
  Delete "$INSTDIR\Tolvarine.trace"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The program's own state folder, which holds a box's address only while an update is unfinished, and the
  ; lock file that guards it, which is the program's alone.
  SetShellVarContext current
  Delete "$LOCALAPPDATA\Tolvarine\bt-address.lock"
  RMDir "$LOCALAPPDATA\Tolvarine"
SectionEnd
