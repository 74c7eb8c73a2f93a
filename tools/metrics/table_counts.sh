#!/bin/sh
# The counts of what tells the shedding tables apart inline: variant bit tests, family tests, the
# family-prefixed members, and room or own states compared with bare numbers.
cd "$(dirname "$0")/../.." || exit 1
count() { grep -rnoE "$1" tables | grep -vE "$2" | wc -l; }
echo "m_variant.bit ==        $(grep -rno 'm_variant\.bit ==' tables | wc -l)"
echo "variant bit tests       $(count '\b(m_)?variant(\(\))?\.bit *(==|!=)' '^$')"
echo "family tests            $(count '\bfamily(\(\))? *(==|!=)|\.family *(==|!=)' '^$')"
echo "_sam*/_taLa* outside    $(count '\b_(sam|taLa|tala)[A-Za-z0-9_]*' 'tables/shedding/(SamTienLen|TaLa|Tala8U)[A-Za-z]*\.(h|cpp)')"
echo "state vs bare number    $(count '\b(roomState|ownState|own)(\(\))? *(==|!=|<=|>=|<|>) *[0-9]|[0-9] *(==|!=|<=|>=) *[A-Za-z_.>()-]*(roomState|ownState)\b' '^$')"
