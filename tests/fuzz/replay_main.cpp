// Without libFuzzer (a gcc tree), a target is this program. It feeds every file of the
// folders it is given (the seed corpus and the kept findings) to the target once, so each
// test run checks that no finding came back; then, with --mutate, it feeds a fixed number
// of inputs made from those files by a generator with a fixed seed. Nothing in it depends
// on time, the machine or the order a folder lists its files in, so a run gives the same
// answer everywhere; open-ended, coverage-guided fuzzing is scripts/fuzz.
//
//   fuzz_<target> [--seed S] [--mutate N] [--write-run K FILE] FOLDER...
//
// --write-run writes mutated input K (as numbered in the output of a failed run) to FILE
// without running anything, to keep it under tests/fuzz/regressions/<target>/.

#include "fuzz_input.h"
#include "input_mutator.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Options {
    quint64 seed = 1;
    long long mutatedRuns = 0;
    long long runToWrite = -1;
    QString writeTo;
    QStringList folders;
};

bool parse(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--mutate") == 0 && hasValue)
            options.mutatedRuns = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--write-run") == 0 && i + 2 < argc) {
            options.runToWrite = std::atoll(argv[++i]);
            options.writeTo = QString::fromLocal8Bit(argv[++i]);
        } else if (argv[i][0] == '-')
            return false;
        else
            options.folders << QString::fromLocal8Bit(argv[i]);
    }
    return true;
}

bool readInputs(const QStringList &folders, QList<QByteArray> &inputs)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return false;
        }
        inputs << file.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(path));
    }
    return true;
}

int run(const QByteArray &bytes)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                  size_t(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    QList<QByteArray> inputs;
    if (!parse(argc, argv, options) || !readInputs(options.folders, inputs)) {
        std::fprintf(stderr, "usage: %s [--seed S] [--mutate N] [--write-run K FILE] FOLDER...\n", argv[0]);
        return 2;
    }

    numora::fuzz::InputMutator mutator(options.seed, inputs);
    if (options.runToWrite >= 0) {
        QByteArray input;
        for (long long k = 0; k <= options.runToWrite; ++k)
            input = mutator.next();
        QFile file(options.writeTo);
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             file.write(input) == input.size() && file.flush();
        return written ? 0 : 1;
    }

    for (const QByteArray &input : inputs)
        run(input);
    for (long long k = 0; k < options.mutatedRuns; ++k) {
        const QByteArray input = mutator.next();
        // Names the input that brings a crash down, for --write-run.
        std::fprintf(stderr, "mutated input %lld\n", k);
        run(input);
    }
    std::printf("%s: replayed %lld inputs, then %lld inputs mutated from them with seed %llu\n",
                qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                static_cast<long long>(inputs.size()), options.mutatedRuns,
                static_cast<unsigned long long>(options.seed));
    return 0;
}
