#include "windows/TextResource.h"

#include <QFile>

// Resources of a static library must be registered by name, from outside any namespace.
static void RegisterTexts() {
    Q_INIT_RESOURCE(texts);
}

namespace rollavox {

QString ReadTextResource(const QString& name) {
    RegisterTexts();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace rollavox
