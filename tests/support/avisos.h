#pragma once
// The messages of one logging category while the object lives, each as "warning: <text>"
// or "other: <text>"; those of other categories go on to the handler installed before.
//
//   test::AvisosDeCategoria avisos("zvk.windows");
//   ... // the code under test
//   EXPECT_EQ(avisos.lineas, QStringList{QStringLiteral("warning: ...")});
#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

namespace test {

class AvisosDeCategoria {
public:
    explicit AvisosDeCategoria(const char *categoria) : categoria_(categoria), previo_(activos_)
    {
        activos_ = this;
        anterior_ = qInstallMessageHandler(&AvisosDeCategoria::recoger);
    }
    ~AvisosDeCategoria()
    {
        qInstallMessageHandler(anterior_);
        activos_ = previo_;
    }
    AvisosDeCategoria(const AvisosDeCategoria &) = delete;
    AvisosDeCategoria &operator=(const AvisosDeCategoria &) = delete;

    QStringList lineas;

private:
    static void recoger(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
    {
        for (AvisosDeCategoria *a = activos_; a; a = a->previo_)
            if (contexto.category && a->categoria_ == contexto.category) {
                a->lineas << (tipo == QtWarningMsg ? QStringLiteral("warning: ") : QStringLiteral("other: ")) + texto;
                return;
            }
        if (QtMessageHandler h = primero())
            h(tipo, contexto, texto);
    }
    // The handler that was there before the outermost capture.
    static QtMessageHandler primero()
    {
        AvisosDeCategoria *a = activos_;
        while (a && a->previo_)
            a = a->previo_;
        return a ? a->anterior_ : nullptr;
    }

    QByteArray categoria_;
    AvisosDeCategoria *previo_;
    QtMessageHandler anterior_ = nullptr;
    static inline AvisosDeCategoria *activos_ = nullptr;
};

} // namespace test
