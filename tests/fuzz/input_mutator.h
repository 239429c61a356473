#pragma once
// Makes inputs for the fixed-seed fuzz runs: each is one of the given inputs with a few
// changes of the kinds that find reader faults (flipped bits, boundary numbers written over
// counts and lengths, cut or grown files, pieces of another input). Its generator is
// written out here rather than taken from <random>, whose distributions differ between
// standard libraries, so a seed means the same inputs on every machine.

#include <QByteArray>
#include <QList>

namespace numora::fuzz {

class InputMutator {
public:
    InputMutator(quint64 seed, QList<QByteArray> inputs);

    QByteArray next();

private:
    quint64 random();
    quint64 below(quint64 bound) { return bound == 0 ? 0 : random() % bound; }
    void mutateOnce(QByteArray &bytes);
    void writeBoundaryNumber(QByteArray &bytes);
    void spliceAnother(QByteArray &bytes);

    quint64 state_;
    QList<QByteArray> inputs_;
};

} // namespace numora::fuzz
