#pragma once
// The settings of a test: a folder of its own for the settings file, so nothing of the user's
// is read or written; the usual place again afterwards.

#include <QSettings>
#include <QStandardPaths>

#include "TempDir.h"

struct OwnSettings {
  TempDir dir;
  OwnSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path())); }
  ~OwnSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
};
