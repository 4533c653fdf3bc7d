/*
 * Runs the threshold wrapper on tiny libsvm models, written out as text and loaded through
 * libsvm's own reader. The models share one linear function, so the expected values can be worked
 * out by hand. Unqualified `svm_predict` is libsvm's, the one to compare with.
 */
#include "svmDetector.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "TestLog.h"

namespace {

struct ModelDeleter {
    void operator()(svm_model* model) const { svm_free_and_destroy_model(&model); }
};
using LoadedModel = std::unique_ptr<svm_model, ModelDeleter>;

LoadedModel load(const std::string& text) {
    const Testing::TempDirectory directory;
    // The model is in memory before `directory` goes out of scope.
    return LoadedModel(svm_load_model(directory.write("model", text).c_str()));
}

/// The decision value of (a, b) is 2 a - b - 0.5.
LoadedModel linearModel(const std::string& type, const std::string& classes = "") {
    // Support vectors (1, 0) and (0, 1) with coefficients 2 and -1, less rho: at (2, 1) that is 4
    // - 1 - 0.5 = 2.5.
    return load("svm_type " + type + "\nkernel_type linear\nnr_class 2\ntotal_sv 2\nrho 0.5\n" +
                classes + "SV\n2 1:1\n-1 2:1\n");
}

LoadedModel classifier(const std::string& labels) {
    return linearModel("c_svc", "label " + labels + "\nnr_sv 1 1\n");
}

std::array<svm_node, 3> features(double a, double b) {
    return {{{1, a}, {2, b}, SVMDetector::END_OF_NODES}};
}

TEST(Svm, FirstLabelNeedsADecisionValueAboveTheThreshold) {
    const LoadedModel model = classifier("7 -3");
    const auto x = features(2, 1);

    double value = 0;
    EXPECT_EQ(SVMDetector::svm_predict_values(model.get(), x.data(), &value, 2.4f), 7);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(SVMDetector::svm_predict(model.get(), x.data(), 2.5f), -3);
    // 0 - 1 - 0.5 = -1.5, still above -2.
    EXPECT_EQ(SVMDetector::svm_predict(model.get(), features(0, 1).data(), -2), 7);

    // Decision values -0.5, 0 and 1.5: below, at and above libsvm's own limit of zero.
    for (const double a : {0.0, 0.25, 1.0}) {
        EXPECT_EQ(SVMDetector::svm_predict(model.get(), features(a, 0).data(), 0),
                  svm_predict(model.get(), features(a, 0).data()));
    }
}

TEST(Svm, OneClassAndRegressionModelsIgnoreTheThreshold) {
    const auto x = features(2, 1);
    EXPECT_EQ(SVMDetector::svm_predict(linearModel("epsilon_svr").get(), x.data(), 9), 2.5);
    EXPECT_EQ(SVMDetector::svm_predict(linearModel("nu_svr").get(), x.data(), 9), 2.5);
    // Not the value 2.5 but its sign: libsvm answers 1 or -1 here.
    EXPECT_EQ(SVMDetector::svm_predict(linearModel("one_class").get(), x.data(), 9), 1);
}

TEST(Svm, RefusesAnythingButTwoClassesWithSupportVectors) {
    const auto x = features(2, 1);
    double value = 0;
    // Zeroed, its type is `C_SVC`, so it counts as a classifier. It has no arrays, so the checks
    // must stop it before libsvm reads them.
    SVMDetector::svm_model model;
    EXPECT_ASSERTION(SVMDetector::svm_predict(&model, x.data(), 0),
                     "`(nr_class*(nr_class-1)/2) > (0)`");
    EXPECT_ASSERTION(SVMDetector::svm_predict_values(&model, x.data(), &value, 0), "`(l) > (0)`");

    model.l = 3;
    EXPECT_ASSERTION(SVMDetector::svm_predict_values(&model, x.data(), &value, 0),
                     "`(nr_class) > (0)`");
    // Three classes make three pairs, which passes the check in `svm_predict`; the refusal comes
    // from `svm_predict_values`, before libsvm could write three values into room for one.
    model.nr_class = 3;
    EXPECT_ASSERTION(SVMDetector::svm_predict(&model, x.data(), 0),
                     "Unsupported case: number of possible classes is wrong");
    EXPECT_ASSERTION(SVMDetector::svm_predict(nullptr, x.data(), 0), "== NULL");
}

TEST(Svm, LoadedModelsAreApartFromEachOtherAndFromTheSharedRecord) {
    SVMDetector::svm_model* const shared = SVMDetector::svm_model::create_svm_model();
    const LoadedModel first = classifier("1 2");
    const LoadedModel second = classifier("3 4");

    EXPECT_EQ(SVMDetector::svm_predict(first.get(), features(2, 1).data(), 0), 1);
    EXPECT_EQ(SVMDetector::svm_predict(second.get(), features(2, 1).data(), 0), 3);
    EXPECT_EQ(SVMDetector::svm_model::create_svm_model(), shared);
    EXPECT_EQ(shared->nr_class, 0);
}

TEST(Svm, HostsReachLibsvmThroughTheLibrarysHandle) {
    // `RTLD_LOCAL` keeps the symbols out of the global scope, so the lookups go through the
    // handle.
    void* const library = dlopen(KORVEX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"svm_train", "svm_load_model", "svm_predict", "svm_predict_values"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    dlclose(library);
}

}  // namespace
