// Shared main of the benchmark executables: the same isolated application set-up
// as the tests, then Google Benchmark.
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    KivoTest::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    KivoTest::prepareApplication();
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
