#pragma once
// Stand-ins for the remote-desktop programs of a session, in the test's own process:
//
//   test::ServidorVncFalso servidor;                 // the customer's server, on a free port
//   test::ShellConVisor shell;                       // starting the viewer connects a fake one
//   ui::ScopedService<shell::ShellService> s(std::make_unique<...>);
//
// and a server program for the customer's side that records its arguments and waits.
#include "platform/shell/shell.h"
#include "tests/support/tempdir.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace test {

// Waits, letting events run, until `condicion` holds; false when `ms` pass first.
template <class Condicion>
bool esperar(Condicion condicion, int ms = 10000)
{
    return QTest::qWaitFor(condicion, ms);
}

// The remote-desktop server of the customer's computer: accepts one program on a free
// loopback port, keeps what it receives and sends what it is given.
class ServidorVncFalso {
public:
    ServidorVncFalso()
    {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            cliente.reset(servidor.nextPendingConnection());
            QObject::connect(cliente.get(), &QTcpSocket::readyRead, [this] { recibido += cliente->readAll(); });
            if (!saludo.isEmpty())
                cliente->write(saludo);
        });
    }
    quint16 puerto() const { return servidor.serverPort(); }
    bool conectado() const { return cliente && cliente->state() == QAbstractSocket::ConnectedState; }

    QTcpServer servidor;
    std::unique_ptr<QTcpSocket> cliente;
    QByteArray recibido;
    QByteArray saludo; // sent as soon as a program connects, as a real server would
};

// The platform shell of the test: records every start and, when the viewer is started with
// "127.0.0.1::<port>", connects a fake viewer to that port.
class ShellConVisor final : public shell::ShellService {
public:
    struct Inicio {
        QString programa;
        QStringList argumentos;
        QStringList entorno; // what was added to its environment
    };
    std::vector<Inicio> iniciados;
    std::unique_ptr<QTcpSocket> visor;
    QByteArray recibido;
    QByteArray saludo; // what the viewer sends right after connecting

    bool openUrl(const QUrl &) override { return false; }
    bool startProgram(const QString &program, const QStringList &arguments, const QString &) override
    {
        return startProgramWithEnvironment(program, arguments, {});
    }
    bool startProgramWithEnvironment(const QString &program, const QStringList &arguments,
                                     const QStringList &environment) override
    {
        iniciados.push_back({program, arguments, environment});
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^127\\.0\\.0\\.1::(\\d+)$")).match(arguments.value(0));
        if (m.hasMatch()) {
            visor = std::make_unique<QTcpSocket>();
            QObject::connect(visor.get(), &QTcpSocket::readyRead, [this] { recibido += visor->readAll(); });
            QObject::connect(visor.get(), &QTcpSocket::connected, [this] {
                if (!saludo.isEmpty())
                    visor->write(saludo);
            });
            visor->connectToHost(QHostAddress::LocalHost, m.captured(1).toUShort());
        }
        return true;
    }
    bool visorConectado() const { return visor && visor->state() == QAbstractSocket::ConnectedState; }
};

// A program that stands in for the remote-desktop server: it reads its password file as the
// server does (into "<name>.clave", removing a file given as "rm:<file>"), writes its
// arguments, one a line, into "<name>.args" beside itself and waits; with `ignoraTerm` it
// ignores SIGTERM.
inline QString programaQueEspera(const TempProgramDir &dir, const QString &nombre, bool ignoraTerm = false)
{
    const QString ruta = dir.write(nombre,
                                   QByteArray("#!/bin/sh\n"
                                              "previo=\n"
                                              "for a in \"$@\"; do\n"
                                              "  if [ \"$previo\" = -passwdfile ]; then\n"
                                              "    f=\"${a#rm:}\"; cat \"$f\" > \"$0.clave\"\n"
                                              "    [ \"$f\" = \"$a\" ] || rm -f \"$f\"\n"
                                              "  fi\n"
                                              "  previo=\"$a\"\n"
                                              "done\n"
                                              "printf '%s\\n' \"$@\" > \"$0.args\"\n")
                                       + (ignoraTerm ? "trap '' TERM\n" : "") + "exec sleep 60\n");
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ExeOwner);
    return ruta;
}

// The arguments a program of programaQueEspera was started with, once it has written them.
inline QStringList argumentosDe(const QString &programa)
{
    QFile f(programa + QStringLiteral(".args"));
    if (!esperar([&] { return f.exists() && f.size() > 0; }, 5000) || !f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    lineas.removeLast();
    return lineas;
}

// The password a program of programaQueEspera read from its password file ("" when none).
inline QString claveDe(const QString &programa)
{
    if (argumentosDe(programa).isEmpty())
        return {};
    QFile f(programa + QStringLiteral(".clave"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace test
