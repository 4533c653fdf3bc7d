/*
 * Lets the caller choose the decision value at which a two-class libsvm model changes its answer,
 * which libsvm itself fixes at zero. `svm_predict` supplies a buffer and passes on to
 * `svm_predict_values`, which has libsvm compute the value and then picks the label itself.
 */
#include "svmDetector.h"

#include <cstdint>

#include "ZR_Assert.h"

namespace SVMDetector {
namespace {

bool isClassifier(const ::svm_model& model) {
    const int type = model.param.svm_type;
    return type != ONE_CLASS && type != EPSILON_SVR && type != NU_SVR;
}

}  // namespace

svm_model* svm_model::create_svm_model() {
    static svm_model model;
    return &model;
}

double svm_predict(const ::svm_model* model, const svm_node* x, float threshold) {
    ZR_ASSERT_NOT_NULL(model);
    if (isClassifier(*model)) {
        // 64 bits, since the product below can overflow `int` for a large class count.
        const int64_t nr_class = model->nr_class;
        // clang-format off
        ZR_ASSERT_GT(nr_class*(nr_class-1)/2, 0);
        // clang-format on
    }
    // One is enough: a model with more pairs of classes is refused before anything is written.
    double decisionValue = 0;
    return svm_predict_values(model, x, &decisionValue, threshold);
}

double svm_predict_values(const ::svm_model* model, const svm_node* x, double* decisionValues,
                          float threshold) {
    ZR_ASSERT_NOT_NULL(model);
    ZR_ASSERT_NOT_NULL(x);
    ZR_ASSERT_NOT_NULL(decisionValues);
    if (!isClassifier(*model)) {
        return ::svm_predict_values(model, x, decisionValues);
    }

    const int l = model->l;
    const int nr_class = model->nr_class;
    ZR_ASSERT_GT(l, 0);
    ZR_ASSERT_GT(nr_class, 0);
    ZR_ASSERT(nr_class == 2, "Unsupported case: number of possible classes is wrong");

    ::svm_predict_values(model, x, decisionValues);
    // A value equal to the threshold takes the second label: 2.5 against 2.5 gives `label[1]`.
    return model->label[decisionValues[0] > threshold ? 0 : 1];
}

}  // namespace SVMDetector
