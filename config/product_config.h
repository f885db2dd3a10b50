// The product configuration: paths, identity, options, tables and the message catalogue.
// The startup pass fills it; the main window reads it, and each install run gets a copy of
// its own, which it makes concrete for the chosen directory (InstallDir and placeholders).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Bilingual;

struct TLink {
  std::string Target;
  std::string Params;
  std::string WorkDir;
  std::string LinkDir;
  std::string LinkName;  // without ".lnk"
};

struct TFileExt {
  std::string Ext;  // without the dot
  std::string ProgDir;
  std::string ProgName;
  std::string TypeName;
  int32_t IconIndex = 0;
};

struct TEnvironment {
  std::string Caption;
  std::string Id;  // a top-level folder of the payload
};

struct ProductConfig {
  // Paths, without a trailing backslash.
  std::string SourceDir, ProgramFilesDir, SystemDir, ProgramsMenuDir, DesktopDir, InstallDir;
  std::string DataFileName;

  // Identity.
  std::string ProductName, ProductVersion, ProductNoun, ProductNounGenitive;
  std::string StartMenuGroup, UninstallLogName, InstallCaption, Publisher;
  // The companion uninstaller in the system directory.
  std::string UninstallerPath;
  // The payload's password: a build setting, never a literal in the code.
  std::string ArchivePassword;

  // Switches of the install run.
  int32_t VolumeCount = 1;
  std::string SelfCopyName, SetupRunFile, SetupRunParams, SetupRunDir, SetupRunNote;
  std::string SetupParams, PreviousVersionDir;
  int32_t EnvironmentExtraHeight = 0;
  bool EnvironmentLocked = false;

  // The options file.
  std::string IniInstallDir;
  bool OptAutoRun = false, OptSelectDialog = true, OptFinalMessage = true;
  bool OptStartMenu = true, OptDesktop = true, OptSetupRun = true;
  std::vector<std::string> ExcludeDirs;

  // Tables. Where the product lists rows it does not use, a count says how many of the
  // first rows are in force (InForce below).
  std::vector<std::string> CreateDirs;
  std::vector<std::string> BaseRequiredFiles;
  std::vector<std::string> ProtectedFiles;
  int32_t ProtectedCount = 0;
  std::vector<TLink> Links;
  std::vector<TFileExt> FileExts;
  std::vector<TEnvironment> Environments;
  int32_t EnvironmentCount = 0;
  std::string EnvironmentsTitle, EnvironmentsPrompt;
  std::vector<std::string> LogDirs;
  int32_t LogDirCount = 0;

  // The message catalogue.
  std::string MsgDataFileMissing, FmtVersion, FmtBuildDate, FmtAboutCaption, FmtInstallCaption;
  std::string FmtReadmeTitle, ReadmeFileName, LicenseTitle, LicenseFileName, MsgConfirmExit;
  std::string MsgUninstallPrevious, MsgBaseRequired, MsgCannotCreateDir, MsgDirReadOnly;
  std::string MsgOldComponents, CaptionBrowse, CaptionInstall, CaptionExit, CaptionLicense;
  std::string CaptionCancel, StatusReading, StatusCopying, StatusShortcuts, MsgDataCopyError;
  std::string MsgUpdateFailedRetry, MsgGroupFailed, MsgFilesNotUpdated, MsgFilesNotCreated;
  std::string MsgShortcutsNotCreated, MsgInstalledOk, MsgShortcutsPlaced, MsgInstalled;
  std::string MsgProblemsAdvice, MsgNotPutBack, MsgAnotherRun, MsgNotEnoughSpace, MsgFreeSomeSpace;
  std::string MsgDiskFull, UnitKilobytes, UnitMegabytes, UnitGigabytes;
  std::string UninstallCaption, UninstallQuestion, UninstallDone, UninstallIncomplete;
};

// The first `count` rows of a table, as far as it has them.
template <typename Row>
std::span<const Row> InForce(const std::vector<Row>& rows, int32_t count) {
  return std::span<const Row>(rows).first(std::clamp<size_t>(count, 0, rows.size()));
}

// The steps of the startup pass that fill the record in the interface language.
// Every catalogue text except those PickComposedTexts composes.
void PickCatalogueTexts(ProductConfig& config, const Bilingual& pick);
// Name, version, nouns, log name, group, the follow-up program fields, the password.
void SetProductIdentity(ProductConfig& config, const Bilingual& pick);
// The texts composed from the identity, the uninstall log's header texts.
void PickComposedTexts(ProductConfig& config, const Bilingual& pick);
// The tables; the shortcuts need ProgramsMenuDir, SystemDir and the identity.
void SetProductTables(ProductConfig& config, const Bilingual& pick);

// "" for volume 1, the decimal number otherwise.
std::string VolumeSuffix(int32_t volume);
