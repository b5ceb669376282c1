#pragma once
// The program around the canvas benchmarks: an offscreen application whose
// logs and caches stay in a temporary folder, with the project factory and
// the component models the canvas needs.
#include "model/document/UProjectManagerFactory.h"
#include "model/components/core/UVellComModels.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

inline int RunCanvasBenchmarks(int argc, char** argv)
{
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    TProjectManagerFactory::FreeCurrentFactory();
    return 0;
}
