// Two plugins that only declare themselves: one as a Qt platform plugin
// named by a key no real plugin has, one under another interface. Enough for
// Qt to find a platform by its metadata in the folders it searches; neither
// can create a platform.
#include <QObject>
#include <QtPlugin>

class FakePlatformPlugin : public QObject {
    Q_OBJECT
    // clang-format off
#ifdef FAKE_PLATFORM_WRONG_INTERFACE
    Q_PLUGIN_METADATA(IID "org.brindlemoor.NotAPlatform" FILE "wronginterface.json")
#else
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "fakeplatform.json")
#endif
    // clang-format on
};

#include "FakePlatformPlugin.moc"
