#include "ui/qt/icon_resource.h"

#include <QDir>
#include <QString>

namespace tolvarine::ui {

QIcon IconResource(int id) {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icons/%1").arg(id));
  for (const QString& file : folder.entryList(QDir::Files)) {
    icon.addFile(folder.filePath(file));
  }
  return icon;
}

}  // namespace tolvarine::ui
